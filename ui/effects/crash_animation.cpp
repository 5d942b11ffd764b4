#include "ui/effects/crash_animation.h"

#include <cstdint>

#include "engine/sdl/canvas.h"
#include "engine/sdl/display.h"
#include "engine/sdl/particle_emitter.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/texture.h"
#include "engine/sdl/widgets.h"
#include "ui/kit/theme.h"
#include "ui/screen_manager.h"

namespace Maivor::UI {

namespace {
// Strong enough that a piece from the top row has fallen past the bottom edge within the lifetime, so the
// pieces are gone by the time the next screen can be read.
constexpr float Gravity = 4600;    // units per second squared
constexpr float BurstSpeed = 800;  // units per second, at the screen's edge
constexpr float LiftSpeed = 500;   // every piece first jumps up a little
constexpr float MaxSpin = 320;     // degrees per second
constexpr float EndScale = 0.6f;   // the pieces shrink as they fade

// A fixed pseudo-random number in [-1, 1] per integer, so every crash breaks the same way and no draw
// is taken from the game's generator.
float Hash(int i) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xFFFF) / 32767.5f - 1;
}
}  // namespace

void CrashAnimation::Awake() {
    for (std::size_t i = 0; i < GetObject().ChildCount(); ++i) GetObject().Child(i).SetActive(false);
}

void CrashAnimation::LateUpdate() {
    // Pieces cut from a picture lost with the renderer's targets would show whatever is left in it: the
    // effect ends there.
    if (_playing) {
        const Engine::Display* display = Engine::Display::Current();
        const bool pictureLost = display && display->RenderResets() != _capturedAtReset;
        // The effect covers one screen change, the one to the screen shown under it; when a later change
        // begins (the player leaves that screen at once) the pieces go with the screen.
        const ScreenStackElement* top = ScreenManager::CurrentScreen();
        const ScreenBase* screen = top ? top->Screen : nullptr;
        const bool changing = ScreenManager::IsChangingScreen();
        if (!_shownUnder) {
            if (screen != _crashedOn) _shownUnder = screen;
        } else if (!changing) {
            _shownUnderSettled = true;
        }
        const bool left = _shownUnder && (screen != _shownUnder || (_shownUnderSettled && changing));
        if (pictureLost || left) {
            _playing = false;
            GetObject().Destroy();
            return;
        }
    }
    const Engine::Object* parent = GetObject().Parent();
    if (_playing && parent && GetObject().SiblingIndex() + 1 < parent->ChildCount())
        GetObject().MoveToFront();
}

Engine::Promise<> CrashAnimation::Play() {
    Engine::Promise<> captured;
    const ScreenStackElement* top = ScreenManager::CurrentScreen();
    _crashedOn = top ? top->Screen : nullptr;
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
    if (display && _picture) {
        _capturedAtReset = display->RenderResets();
        display->CaptureFrame(*_picture);
    }
    if (_pieces) _pieces->SetTexture(_picture.get());
    BreakUp(Engine::RectTransform::Of(_container ? *_container : GetObject()).Size());
    _playing = true;
    for (std::size_t i = 0; i < GetObject().ChildCount(); ++i) GetObject().Child(i).SetActive(true);
    captured.Resolve();
    co_await Seconds(_lifetime);
    _playing = false;
    GetObject().Destroy();
}

void CrashAnimation::BreakUp(Engine::Vector2 size) {
    if (!_pieces) return;
    // Where the container's units fall in the captured picture: the canvas's scale and offset on the
    // display.
    Engine::Canvas* canvas = nullptr;
    for (Engine::Object* o = &GetObject(); o && !canvas; o = o->Parent())
        canvas = o->GetComponent<Engine::Canvas>();
    const Engine::Display* display = Engine::Display::Current();
    const float scale =
        canvas && display ? canvas->ScaleFor(display->PixelWidth(), display->PixelHeight()) : 1;
    const Engine::Vector2 offset = canvas && display
                                       ? canvas->OffsetFor(display->PixelWidth(), display->PixelHeight())
                                       : Engine::Vector2{};
    const Engine::Rect area = Engine::RectTransform::Of(_pieces->GetObject()).WorldRect();

    _pieces->Clear();
    _pieces->SetCapacity(static_cast<std::size_t>(Columns * Rows));
    _pieces->Gravity = {0, Gravity};
    const float w = size.X / Columns, h = size.Y / Rows;
    const Engine::Vector2 middle{size.X / 2, size.Y / 2};
    int index = 0;
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column, ++index) {
            const Engine::Vector2 at{(static_cast<float>(column) + 0.5f) * w,
                                     (static_cast<float>(row) + 0.5f) * h};
            Engine::Particle piece;
            piece.Position = at;
            piece.Size = {w, h};
            piece.Source = {offset.X + (area.X + at.X - w / 2) * scale,
                            offset.Y + (area.Y + at.Y - h / 2) * scale, w * scale, h * scale};
            const Engine::Vector2 out = at - middle;
            piece.Velocity = {
                out.X / middle.X * BurstSpeed * (1 + 0.3f * Hash(index)),
                out.Y / middle.Y * BurstSpeed * 0.5f - LiftSpeed * (1 + 0.5f * Hash(index + 999))};
            piece.AngularVelocity = MaxSpin * Hash(index + 4242);
            piece.Lifetime = _lifetime;
            piece.StartColor = Engine::Color::White();
            piece.EndColor = Engine::Color::White().WithAlpha(0);
            piece.EndScale = EndScale;
            (void)_pieces->Emit(piece);
        }
}

std::unique_ptr<Engine::Object> BuildCrashAnimation(const Theme&) {
    auto root = Engine::MakeRect("Crash Animation", {0, 0, 1080, 1920});
    Engine::RectTransform::Of(*root).Stretch();
    auto& container = root->AddChild(Engine::MakeRect("Shards", {0, 0, 1080, 1920}));
    Engine::RectTransform::Of(container).Stretch();
    auto& pieces = container.AddComponent<Engine::ParticleEmitter>();
    pieces.SetRaycastTarget(false);
    root->AddComponent<CrashAnimation>(&container, &pieces);
    return root;
}

}  // namespace Maivor::UI
