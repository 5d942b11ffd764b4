#include "ui/widgets/pre_level_animations.h"

#include <algorithm>
#include <string>

#include "engine/runtime/log.h"
#include "engine/sdl/animator.h"
#include "engine/sdl/widgets.h"

namespace Maivor::UI {

using namespace Engine;

namespace {

constexpr float IdleLength = 2.4f;
constexpr float IdleStretch = 0.05f;
constexpr float BounceLength = 1.2f;
constexpr float BounceRise = 0.35f;    // seconds up, and as long down
constexpr float BounceHeight = 0.15f;  // of the picture's height
constexpr float BounceSquash = 0.12f;
constexpr float BounceSquashTime = 0.24f;
constexpr float TurnLength = 3.0f;
constexpr float TurnHalf = 0.3f;  // seconds to narrow to the edge, and as long to widen
constexpr float TurnEdgeWidth = 0.08f;
constexpr float TurnRestAfter = 0.4f;

// A field that leaves `rest` for `peak` and comes back within [start, start + duration], as one track: the
// clip applies every track at every sample, so two tweens of one field would override each other.
AnimationClip& OutAndBack(AnimationClip& clip, float start, float duration, float rest, float peak,
                          std::function<void(float)> apply, Ease out, Ease back) {
    return clip.Tween(start, duration, 0, 1, [=](float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        const float share = t < 0.5f ? ApplyEase(out, t * 2) : 1 - ApplyEase(back, t * 2 - 1);
        apply(rest + (peak - rest) * share);
    });
}

AnimationClip Idle(RectTransform& character) {
    AnimationClip clip("idle", IdleLength, true);
    OutAndBack(
        clip, 0, IdleLength, 1, 1 + IdleStretch, [&character](float s) { character.Scale.Y = s; },
        Ease::InOutQuad, Ease::InOutQuad);
    OutAndBack(
        clip, 0, IdleLength, 1, 1 - IdleStretch / 2, [&character](float s) { character.Scale.X = s; },
        Ease::InOutQuad, Ease::InOutQuad);
    return clip;
}

AnimationClip Bounce(RectTransform& character, float height) {
    AnimationClip clip("bounce", BounceLength, true);
    const float landing = 2 * BounceRise;
    // Up decelerating, down accelerating, like a thrown ball.
    OutAndBack(
        clip, 0, landing, 0, -height * BounceHeight,
        [&character](float y) { character.AnchoredPosition.Y = y; }, Ease::OutQuad, Ease::InQuad);
    OutAndBack(
        clip, landing, BounceSquashTime, 1, 1 - BounceSquash,
        [&character](float s) { character.Scale.Y = s; }, Ease::OutQuad, Ease::InQuad);
    OutAndBack(
        clip, landing, BounceSquashTime, 1, 1 + BounceSquash / 2,
        [&character](float s) { character.Scale.X = s; }, Ease::OutQuad, Ease::InQuad);
    return clip;
}

AnimationClip Turn(RectTransform& character) {
    AnimationClip clip("turn", TurnLength, true);
    const float start = TurnLength - 2 * TurnHalf - TurnRestAfter;
    OutAndBack(
        clip, start, 2 * TurnHalf, 1, TurnEdgeWidth, [&character](float s) { character.Scale.X = s; },
        Ease::InQuad, Ease::OutQuad);
    return clip;
}

}  // namespace

bool IsPreLevelAnimation(std::string_view name) {
    return std::find(PreLevelAnimationNames.begin(), PreLevelAnimationNames.end(), name) !=
           PreLevelAnimationNames.end();
}

std::unique_ptr<Object> BuildPreLevelAnimation(std::string_view animation, const Sprite* sprite, Color tint,
                                               const Rect& rect) {
    auto holder = MakeRect("Pre-level " + std::string(animation), rect);
    // Square like the pictures' view boxes, and stretched by the clips rather than fitted: a fitted
    // picture would shrink as a whole while it turns.
    const float side = std::min(rect.Width, rect.Height);
    auto& picture = holder->AddChild(MakeImage("Character", {0, 0, side, side}, tint, sprite));
    picture.GetComponent<Image>()->SetRaycastTarget(false);
    auto& character = *picture.GetComponent<RectTransform>();
    // Standing on the bottom edge, so squashes and hops keep the feet on the ground.
    character.AnchorMin = character.AnchorMax = {0.5f, 1};
    character.Pivot = {0.5f, 1};
    character.AnchoredPosition = {0, 0};
    character.SizeDelta = {side, side};
    if (!IsPreLevelAnimation(animation)) {
        Log::Error("Unknown pre-level animation: " + std::string(animation));
        return holder;
    }
    auto& animator = holder->AddComponent<Animator>();
    if (animation == "idle")
        animator.AddState(Idle(character));
    else if (animation == "bounce")
        animator.AddState(Bounce(character, rect.Height));
    else
        animator.AddState(Turn(character));
    return holder;
}

}  // namespace Maivor::UI
