#include "ui/effects/removal_animation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "engine/sdl/animator.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/widgets.h"
#include "ui/widgets/ui_sprites.h"

namespace Maivor::UI {

namespace {

using Engine::AnimationClip;
using Engine::Ease;

constexpr float Length = 1.2f;
constexpr int PieceCount = 8;
constexpr float PieceSize = 0.16f;   // of the cell
constexpr float PieceReach = 0.75f;  // of the cell, from the centre
constexpr float Pi = 3.14159265f;

// How the character leaves and what the pieces are.
struct Motion {
    float RiseY;       // character's vertical travel, in cells (negative = up)
    float EndScale;    // character's scale at the end
    float Spin;        // turns of the character (as a squeeze of its width)
    float Wobble;      // side-to-side sway, in cells
    bool Stars;        // star pieces instead of dots
    float PieceDelay;  // seconds before the pieces burst
};

constexpr std::array<std::pair<std::string_view, Motion>, 6> Motions = {{
    {"remove_tap", {-0.15f, 0.0f, 0, 0, false, 0.0f}},
    {"remove_catch", {0.0f, 0.15f, 1, 0, false, 0.25f}},
    {"remove_pet", {-0.2f, 1.15f, 0, 0.06f, true, 0.15f}},
    {"remove_feed", {0.1f, 0.7f, 0, 0.03f, false, 0.3f}},
    {"remove_shake", {0.9f, 0.9f, 0, 0.12f, false, 0.0f}},
    {"remove_sing", {-1.0f, 0.8f, 0, 0.08f, true, 0.1f}},
}};

void AddPieces(Engine::Object& root, AnimationClip& clip, float size, const Motion& motion) {
    const Engine::Sprite& sprite = motion.Stars ? UiSprites::Star() : UiSprites::Dot();
    const float side = size * PieceSize;
    for (int i = 0; i < PieceCount; ++i) {
        auto& piece =
            root.AddChild(Engine::MakeImage("Piece", {0, 0, side, side}, Engine::Color::White(), &sprite));
        auto& image = *piece.GetComponent<Engine::Image>();
        image.SetRaycastTarget(false);
        auto& place = Engine::RectTransform::Of(piece);
        place.Center(side, side);
        const float angle = 2 * Pi * (static_cast<float>(i) + 0.5f) / PieceCount;
        const float reach = size * PieceReach * (i % 2 ? 0.8f : 1.0f);
        const float dx = std::cos(angle) * reach, dy = std::sin(angle) * reach;
        const float flight = Length - motion.PieceDelay;
        clip.Tween(
            motion.PieceDelay, flight, 0, 1,
            [&place, &image, dx, dy](float t) {
                place.AnchoredPosition = {dx * t, dy * t};
                const float s = t <= 0 ? 0 : 1 - t * t;
                place.Scale = {s, s};
                Engine::Color tint = image.Tint();
                tint.A = static_cast<std::uint8_t>(255 * (1 - t));
                image.SetTint(tint);
            },
            Ease::OutQuad);
    }
}

}  // namespace

std::unique_ptr<Engine::Object> BuildRemovalAnimation(std::string_view name, float size) {
    const Motion* motion = nullptr;
    for (const auto& [known, entry] : Motions)
        if (known == name) motion = &entry;
    if (!motion) return nullptr;

    auto root = Engine::MakeRect(std::string(name), {0, 0, size, size});
    Engine::RectTransform::Of(*root).Stretch();
    auto& animator = root->AddComponent<Engine::Animator>();
    AnimationClip clip("play", Length);

    const float inset = size * 0.12f;
    auto& bird = root->AddChild(Engine::MakeImage(std::string(ParticleBirdName),
                                                  {inset, inset, size - 2 * inset, size - 2 * inset},
                                                  Engine::Color::White()));
    auto& birdImage = *bird.GetComponent<Engine::Image>();
    birdImage.SetPreserveAspect(true);
    birdImage.SetRaycastTarget(false);
    auto& birdPlace = Engine::RectTransform::Of(bird);
    birdPlace.Center(size - 2 * inset, size - 2 * inset);
    const Motion m = *motion;
    clip.Tween(
        0, Length, 0, 1,
        [&birdPlace, &birdImage, m, size](float t) {
            const float scale = Engine::Lerp(1, m.EndScale, t);
            const float squeeze = m.Spin > 0 ? std::abs(std::cos(t * m.Spin * Pi)) : 1;
            birdPlace.Scale = {scale * squeeze, scale};
            birdPlace.AnchoredPosition = {std::sin(t * 6 * Pi) * m.Wobble * size * (1 - t),
                                          m.RiseY * size * t};
            Engine::Color tint = birdImage.Tint();
            tint.A = static_cast<std::uint8_t>(255 * std::clamp(1.6f * (1 - t), 0.0f, 1.0f));
            birdImage.SetTint(tint);
        },
        Ease::InOutQuad);
    AddPieces(*root, clip, size, m);
    animator.AddState(std::move(clip));
    return root;
}

}  // namespace Maivor::UI
