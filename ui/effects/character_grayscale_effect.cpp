/*
 * Tints an image towards grey on each update, starting from the tint saved on enabling rather than
 * the current one, so successive frames do not compound the blend.
 */
#include "ui/effects/character_grayscale_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/image.h"

namespace Maivor::UI {

Engine::Color CharacterGrayscaleEffect::Blend(Engine::Color original, float fraction) {
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    // Rounds to nearest: 255 at fraction 0.5 gives 191.5, stored as 192.
    auto channel = [t](std::uint8_t from, std::uint8_t to) {
        return static_cast<std::uint8_t>(std::lround(Engine::Lerp(from, to, t)));
    };
    return {channel(original.R, Gray.R), channel(original.G, Gray.G), channel(original.B, Gray.B),
            original.A};
}

void CharacterGrayscaleEffect::OnEnable() {
    if (_image) _originalColor = _image->Tint();
}

void CharacterGrayscaleEffect::Update() {
    if (_image) _image->SetTint(Blend(_originalColor, GrayscaleFraction));
}

}  // namespace Maivor::UI
