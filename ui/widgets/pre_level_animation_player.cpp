/*
 * Shows the character of the last rule in the current game together with a shadow copy, and fades
 * both in. OnEnable starts the ShowCharacter routine, which removes the copies of an earlier run,
 * waits a frame, builds new ones and raises _alpha to 1. Collect gathers the images of both copies
 * in _sprites, and LateUpdate writes the shared _alpha to their materials. Colour goes into an
 * image's tint and the fade into its material, so neither overwrites the other.
 */
#include "ui/widgets/pre_level_animation_player.h"

#include <algorithm>
#include <cmath>

#include "core/play/game.h"
#include "core/rules/card_icon.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/object.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "ui/common/presentation_random.h"
#include "ui/widgets/pre_level_animations.h"

namespace Maivor::UI {
namespace {

Engine::Color ToColor(const Core::Rgba& rgba) {
    // Clamped before scaling, so a value outside 0..1 can't wrap round in the byte: 1.2 gives 255,
    // 0.5 gives 128.
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {byte(rgba.R), byte(rgba.G), byte(rgba.B), byte(rgba.A)};
}

// Every image below object, inactive ones included.
void CollectImages(Engine::Object& object, std::vector<Engine::Image*>& out) {
    object.GetComponents(out);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectImages(object.Child(i), out);
}

Engine::Rect ContainerArea(Engine::Object& container) {
    const auto* rect = container.GetComponent<Engine::RectTransform>();
    if (rect == nullptr) return {0, 0, 0, 0};
    return {0, 0, rect->SizeDelta.X, rect->SizeDelta.Y};
}

}  // namespace

void PreLevelAnimationPlayer::OnEnable() {
    const Core::Game* game = Core::Game::Current();
    if (game == nullptr || game->Rules.empty()) return;
    StartRoutine(ShowCharacter());
}

Engine::Routine PreLevelAnimationPlayer::ShowCharacter() {
    if (_animation) _animation->Destroy();
    if (_shadow) _shadow->Destroy();
    // Cleared before the wait below, because LateUpdate may run meanwhile and must not touch
    // images of the destroyed copies.
    _animation = _shadow = nullptr;
    _sprites.clear();
    _alpha = 0;
    co_await NextFrame();

    // Looked up again, as the game may have changed or gone during the wait.
    const Core::Game* game = Core::Game::Current();
    if (game == nullptr || game->Rules.empty()) co_return;
    const Core::Rule& rule = *game->Rules.back();
    const Core::CardIcon* icon = rule.PreLevelIcon;
    if (icon == nullptr || !IsPreLevelAnimation(icon->PreLevelAnimation) || !_parts.IconContainer ||
        !_parts.ShadowContainer)
        co_return;
    const Engine::Sprite* sprite = _parts.Sprites ? _parts.Sprites(*icon) : nullptr;

    // Stays white when the rule has no colours or the one picked is null.
    Engine::Color color = Engine::Color::White();
    if (!rule.AnimationColors.empty()) {
        const auto* chosen = rule.AnimationColors[static_cast<std::size_t>(
            Common::PresentationRandom::Range(0, static_cast<int>(rule.AnimationColors.size())))];
        if (chosen != nullptr) color = ToColor(icon->DisplayColor(*chosen));
    }
    _animation = &_parts.IconContainer->AddChild(
        BuildPreLevelAnimation(icon->PreLevelAnimation, sprite, color, ContainerArea(*_parts.IconContainer)));
    _shadow = &_parts.ShadowContainer->AddChild(BuildPreLevelAnimation(
        icon->PreLevelAnimation, sprite, _parts.ShadowColor, ContainerArea(*_parts.ShadowContainer)));
    Collect(*_animation, color);
    Collect(*_shadow, _parts.ShadowColor);

    const double start = Engine::Clock::Time();
    while (_alpha < 1) {
        const float elapsed = static_cast<float>(Engine::Clock::Time() - start);
        // With a fade of 0.35 s, 0.07 s gives 0.2. A fade time of zero or less shows the character
        // at once instead of dividing by it.
        _alpha = _parts.FadeInTime > 0 ? std::min(elapsed / _parts.FadeInTime, 1.0f) : 1.0f;
        co_await NextFrame();
    }
}

void PreLevelAnimationPlayer::Collect(Engine::Object& copy, Engine::Color color) {
    const std::size_t first = _sprites.size();
    CollectImages(copy, _sprites);
    // Starts at the images just added, so collecting the shadow leaves the character's colour
    // alone.
    for (std::size_t i = first; i < _sprites.size(); ++i) _sprites[i]->SetTint(color);
}

void PreLevelAnimationPlayer::LateUpdate() {
    const auto alpha = static_cast<std::uint8_t>(std::lround(std::clamp(_alpha, 0.0f, 1.0f) * 255));
    for (auto* image : _sprites) image->Material().Tint = Engine::Color(255, 255, 255, alpha);
}

}  // namespace Maivor::UI
