#include "ui/effects/crash_animation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/runtime/clock.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/display.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/texture.h"
#include "engine/sdl/triangles.h"
#include "engine/sdl/widgets.h"
#include "ui/kit/theme.h"

namespace Maivor::UI {

namespace {
constexpr float Gravity = 2600;    // units per second squared
constexpr float BurstSpeed = 700;  // units per second, at the screen's edge
constexpr float LiftSpeed = 500;   // every shard first jumps up a little
constexpr float MaxSpin = 5;       // radians per second
constexpr float FadeFrom = 0.6f;   // of the lifetime
constexpr float Jitter = 0.28f;    // of a shard's size: how far inner corners move off the grid

// A fixed pseudo-random number in [-1, 1] per integer, so every crash breaks the same way and no draw
// is taken from the game's generator.
float Hash(int i) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xFFFF) / 32767.5f - 1;
}

Engine::Vector2 Rotate(Engine::Vector2 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.X * c - v.Y * s, v.X * s + v.Y * c};
}
}  // namespace

void CrashAnimation::Awake() {
    for (std::size_t i = 0; i < GetObject().ChildCount(); ++i) GetObject().Child(i).SetActive(false);
}

Engine::Promise<> CrashAnimation::Play() {
    Engine::Promise<> captured;
    if (!IsActiveAndEnabled()) {
        captured.Reject("The crash effect is not on screen");
        return captured;
    }
    (void)StartRoutine(Run(captured));
    return captured;
}

Engine::Routine CrashAnimation::Run(Engine::Promise<> captured) {
    co_await NextFrame();
    Engine::Display* display = Engine::Display::Current();
    if (display) _picture = display->CreateFrameTexture();
    co_await EndOfFrame();
    if (display && _picture) display->CaptureFrame(*_picture);
    if (_renderer) _renderer->SetTexture(_picture.get());
    BreakUp(Engine::RectTransform::Of(_container ? *_container : GetObject()).Size());
    _time = 0;
    _playing = true;
    Place(0);
    for (std::size_t i = 0; i < GetObject().ChildCount(); ++i) GetObject().Child(i).SetActive(true);
    captured.Resolve();
    co_await Seconds(_lifetime);
    _playing = false;
    GetObject().Destroy();
}

void CrashAnimation::BreakUp(Engine::Vector2 size) {
    // A grid whose inner corners are moved a little, each cell cut into two triangles.
    const float w = size.X / Columns, h = size.Y / Rows;
    auto corner = [&](int cx, int cy) {
        Engine::Vector2 p{static_cast<float>(cx) * w, static_cast<float>(cy) * h};
        if (cx > 0 && cx < Columns) p.X += Hash(cx * 131 + cy * 7) * w * Jitter;
        if (cy > 0 && cy < Rows) p.Y += Hash(cx * 17 + cy * 113 + 5) * h * Jitter;
        return p;
    };
    const Engine::Vector2 middle{size.X / 2, size.Y / 2};
    _shards.clear();
    int index = 0;
    for (int cy = 0; cy < Rows; ++cy)
        for (int cx = 0; cx < Columns; ++cx)
            for (int half = 0; half < 2; ++half, ++index) {
                const Engine::Vector2 a = corner(cx, cy), b = corner(cx + 1, cy), c = corner(cx + 1, cy + 1),
                                      d = corner(cx, cy + 1);
                const Engine::Vector2 p0 = a, p1 = half ? c : b, p2 = half ? d : c;
                Shard shard;
                shard.Centre = {(p0.X + p1.X + p2.X) / 3, (p0.Y + p1.Y + p2.Y) / 3};
                shard.Corners[0] = p0 - shard.Centre;
                shard.Corners[1] = p1 - shard.Centre;
                shard.Corners[2] = p2 - shard.Centre;
                const Engine::Vector2 out = shard.Centre - middle;
                shard.Velocity = {
                    out.X / middle.X * BurstSpeed * (1 + 0.3f * Hash(index)),
                    out.Y / middle.Y * BurstSpeed * 0.5f - LiftSpeed * (1 + 0.5f * Hash(index + 999))};
                shard.Spin = MaxSpin * Hash(index + 4242);
                _shards.push_back(shard);
            }
    if (_renderer) _renderer->Vertices().reserve(_shards.size() * 3);
}

void CrashAnimation::Place(float time) {
    if (!_renderer) return;
    Engine::Canvas* canvas = nullptr;
    for (Engine::Object* o = &GetObject(); o && !canvas; o = o->Parent())
        canvas = o->GetComponent<Engine::Canvas>();
    const Engine::Display* display = Engine::Display::Current();
    const float dw = display ? static_cast<float>(display->PixelWidth()) : 1;
    const float dh = display ? static_cast<float>(display->PixelHeight()) : 1;
    const float scale =
        canvas && display ? canvas->ScaleFor(display->PixelWidth(), display->PixelHeight()) : 1;
    const Engine::Vector2 offset = canvas && display
                                       ? canvas->OffsetFor(display->PixelWidth(), display->PixelHeight())
                                       : Engine::Vector2{};
    const Engine::Rect area = Engine::RectTransform::Of(_renderer->GetObject()).WorldRect();
    const float fade = time < _lifetime * FadeFrom
                           ? 1
                           : std::max(0.0f, 1 - (time - _lifetime * FadeFrom) / (_lifetime * (1 - FadeFrom)));
    const Engine::Color tint = Engine::Color::White().WithAlpha(fade);
    _renderer->Clear();
    for (const Shard& shard : _shards) {
        const Engine::Vector2 centre{shard.Centre.X + shard.Velocity.X * time,
                                     shard.Centre.Y + shard.Velocity.Y * time + 0.5f * Gravity * time * time};
        Engine::TriangleVertex v[3];
        for (int k = 0; k < 3; ++k) {
            const Engine::Vector2 home = shard.Centre + shard.Corners[k];
            // The picture under the corner's place on the canvas before the crash.
            const Engine::Vector2 pixel{offset.X + (area.X + home.X) * scale,
                                        offset.Y + (area.Y + home.Y) * scale};
            v[k].Position = centre + Rotate(shard.Corners[k], shard.Spin * time);
            v[k].UV = {pixel.X / dw, pixel.Y / dh};
            v[k].Tint = tint;
        }
        _renderer->AddTriangle(v[0], v[1], v[2]);
    }
}

void CrashAnimation::Update() {
    if (!_playing) return;
    _time += Engine::Clock::DeltaTime();
    Place(_time);
}

std::unique_ptr<Engine::Object> BuildCrashAnimation(const Theme&) {
    auto root = Engine::MakeRect("Crash Animation", {0, 0, 1080, 1920});
    Engine::RectTransform::Of(*root).Stretch();
    auto& container = root->AddChild(Engine::MakeRect("Shards", {0, 0, 1080, 1920}));
    Engine::RectTransform::Of(container).Stretch();
    auto& shards = container.AddComponent<Engine::Triangles>();
    root->AddComponent<CrashAnimation>(&container, &shards);
    return root;
}

}  // namespace Maivor::UI
