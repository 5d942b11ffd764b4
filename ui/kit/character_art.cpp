#include "ui/kit/character_art.h"

#include <cmath>

#include "core/rules/card_color.h"
#include "core/rules/card_icon.h"
#include "engine/sdl/animator.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "ui/kit/art.h"
#include "ui/kit/kit.h"

namespace Maivor::UI {

Engine::Color ToColor(const Core::CardColor& color) {
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(v < 0 ? 0 : v > 1 ? 255 : v * 255));
    };
    return {byte(color.Color.R), byte(color.Color.G), byte(color.Color.B), byte(color.Color.A)};
}

std::unique_ptr<Engine::Object> CharacterPicture(const Core::CardIcon& icon, const Core::CardColor* color,
                                                 const Place& place) {
    auto picture = Picture(Art::Asset(icon.Sprite), place);
    picture->SetName(icon.Name);
    // The art is drawn in white and greys under dark outlines: the tint colours it as a card does.
    if (color) picture->GetComponent<Engine::Image>()->SetTint(ToColor(*color));
    return picture;
}

void AddBobbing(Engine::Object& picture, float height, float period) {
    auto& rect = Engine::RectTransform::Of(picture);
    const float rest = rect.AnchoredPosition.Y;
    auto& animator = picture.AddComponent<Engine::Animator>();
    animator.SetUnscaledTime(true);
    Engine::AnimationClip bob("bob", period, true);
    const float half = period / 2;
    bob.Tween(
        0, half, rest, rest - height, [&rect](float y) { rect.AnchoredPosition.Y = y; },
        Engine::Ease::InOutQuad);
    bob.Tween(
        half, half, rest - height, rest, [&rect](float y) { rect.AnchoredPosition.Y = y; },
        Engine::Ease::InOutQuad);
    animator.AddState(std::move(bob));
}

}  // namespace Maivor::UI
