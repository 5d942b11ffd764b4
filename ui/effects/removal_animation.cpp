#include "ui/effects/removal_animation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "engine/runtime/clock.h"
#include "engine/sdl/animator.h"
#include "engine/sdl/image.h"
#include "engine/sdl/particle_emitter.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/widgets.h"

namespace Maivor::UI {

namespace {

using Engine::AnimationClip;
using Engine::Ease;

constexpr float Length = 1.2f;
constexpr int PieceCount = 8;
constexpr float PieceSize = 0.16f;   // of the cell
constexpr float PieceReach = 0.75f;  // of the cell, from the centre
constexpr float PieceDrag = 0.9f;    // of their speed lost per second: they burst out and slow down
constexpr float PieceSpin = 240;     // degrees per second, at most
constexpr float Pi = std::numbers::pi_v<float>;

// How the character leaves and what the pieces are.
struct Motion {
    float RiseY;       // character's vertical travel, in cells (negative = up)
    float EndScale;    // character's scale at the end
    float Spin;        // turns of the character (as a squeeze of its width)
    float Wobble;      // side-to-side sway, in cells
    bool Stars;        // star pieces (two squares a quarter turn apart) instead of single ones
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

// The burst of pieces: after its delay, the emitter beside it sends PieceCount pieces out from the
// centre of the cell in a ring, every other one a little shorter, each slowing to a stop near its reach
// while it shrinks and fades. The cell tints the emitter in the character's colour.
class RemovalPieces : public Engine::Component {
  public:
    RemovalPieces(Engine::ParticleEmitter& emitter, float size, const Motion& motion)
        : _emitter(emitter), _size(size), _motion(motion) {}

  protected:
    void Update() override {
        if (_burst) return;
        _age += Engine::Clock::DeltaTime();
        if (_age < _motion.PieceDelay) return;
        _burst = true;
        const float lifetime = Length - _motion.PieceDelay;
        // The distance a piece covers with the drag: speed × (1 − keep^t) / −ln(keep).
        const float slowing = -std::log(1 - PieceDrag);
        const float travelled = (1 - std::pow(1 - PieceDrag, lifetime)) / slowing;
        const float side = _size * PieceSize;
        for (int i = 0; i < PieceCount; ++i) {
            const float angle = 2 * Pi * (static_cast<float>(i) + 0.5f) / PieceCount;
            const float reach = _size * PieceReach * (i % 2 ? 0.8f : 1.0f);
            Engine::Particle piece;
            piece.Position = {_size / 2, _size / 2};
            piece.Velocity = {std::cos(angle) * reach / travelled, std::sin(angle) * reach / travelled};
            piece.Size = {side * (_motion.Stars ? 0.8f : 0.7f), side * (_motion.Stars ? 0.8f : 0.7f)};
            piece.Rotation = 45.0f * static_cast<float>(i);
            piece.AngularVelocity = PieceSpin * (i % 2 ? -1.0f : 1.0f) * (0.5f + 0.5f * std::cos(angle));
            piece.Lifetime = lifetime;
            piece.StartColor = Engine::Color::White();
            piece.EndColor = Engine::Color::White().WithAlpha(0);
            piece.StartScale = 1;
            piece.EndScale = 0.2f;
            (void)_emitter.Emit(piece);
            if (_motion.Stars) {
                piece.Rotation += 45;  // a second square a quarter turn round: an eight-pointed star
                (void)_emitter.Emit(piece);
            }
        }
    }

  private:
    Engine::ParticleEmitter& _emitter;
    float _size;
    Motion _motion;
    float _age = 0;
    bool _burst = false;
};

void AddPieces(Engine::Object& root, float size, const Motion& motion) {
    auto& pieces = root.AddChild(Engine::MakeRect(std::string(RemovalPiecesName), {0, 0, size, size}));
    Engine::RectTransform::Of(pieces).Stretch();
    auto& emitter = pieces.AddComponent<Engine::ParticleEmitter>();
    emitter.SetCapacity(static_cast<std::size_t>(2 * PieceCount));
    emitter.Drag = PieceDrag;
    emitter.SetRaycastTarget(false);
    pieces.AddComponent<RemovalPieces>(emitter, size, motion);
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
    AddPieces(*root, size, m);
    animator.AddState(std::move(clip));
    return root;
}

}  // namespace Maivor::UI
