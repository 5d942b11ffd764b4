#include "ui/page_flipper.h"

#include <vector>

#include "engine/runtime/clock.h"
#include "engine/runtime/object.h"
#include "engine/sdl/animator.h"
#include "engine/sdl/display.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/texture.h"
#include "engine/sdl/triangles.h"
#include "ui/kit/kit.h"
#include "ui/page_mask.h"

namespace Maivor::UI {
namespace {

// The page turns in FlipTime seconds; the overlay stays up a little longer, so the new screen settles
// before the next change may begin.
constexpr float FlipTime = 0.5f;
constexpr float Lifetime = 0.55f;
// The fold marker runs along the bottom edge from past the right edge to past the left one (shares of
// the page's width), its fold line leaning by these angles (degrees from upright) as it goes.
// Leaning to the right, the fold lifts the bottom right corner first.
constexpr float FoldStart = 1.02f;
constexpr float FoldEnd = -0.7f;
constexpr float FoldAngleStart = 28;
constexpr float FoldAngleEnd = 10;

void CollectMasks(const Engine::Object& object, std::vector<PageMask*>& out) {
    object.GetComponents(out);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectMasks(object.Child(i), out);
}

}  // namespace

PageFlipper::PageFlipper(Engine::Object& animationContainer, Engine::Triangles& prevScreenImage,
                         float lifetime)
    : _animationContainer(animationContainer), _prevScreenImage(prevScreenImage), _lifetime(lifetime) {}

PageFlipper::~PageFlipper() = default;

void PageFlipper::Awake() {
    // The picture's texture is made by the first change that turns a page (CaptureScreen), not ahead: a
    // start is not slowed by a display-sized texture that showing the main menu does not need.
    _animationContainer.SetActive(false);
}

void PageFlipper::OnEnable() {
    (void)StartRoutine(Flip());
}

void PageFlipper::OnDisable() {
    _animationContainer.SetActive(false);
}

bool PageFlipper::CaptureScreen() {
    Engine::Display* display = Engine::Display::Current();
    if (!display) return false;
    // The window may have changed size since the texture was made.
    if (!_screenshot || _screenshot->Width() != display->PixelWidth() ||
        _screenshot->Height() != display->PixelHeight())
        _screenshot = display->CreateFrameTexture();
    _capturedAtReset = display->RenderResets();
    return _screenshot && display->CaptureFrame(*_screenshot);
}

bool PageFlipper::CapturedPictureLost() const {
    const Engine::Display* display = Engine::Display::Current();
    return display && display->RenderResets() != _capturedAtReset;
}

Engine::Routine PageFlipper::Flip() {
    co_await EndOfFrame();
    _captured = _turnPage && CaptureScreen();
    _turnPage = true;
    if (_captured) {
        _prevScreenImage.SetTexture(_screenshot.get());
        _animationContainer.SetActive(true);
        if (auto* animator = _animationContainer.GetComponent<Engine::Animator>()) animator->Play(FlipState);
        // The page is drawn this very frame, before its own update has run: fold it for the start now.
        std::vector<PageMask*> masks;
        CollectMasks(_animationContainer, masks);
        for (PageMask* mask : masks) mask->Refresh();
    }
    const double start = Engine::Clock::UnscaledTime();
    co_await Until([this, start] {
        // A picture lost with the renderer's targets would show whatever is left in it: the page goes
        // down and the new screen shows at once; the overlay still holds the change for its lifetime.
        if (_captured && CapturedPictureLost()) {
            _captured = false;
            _animationContainer.SetActive(false);
        }
        return Engine::Clock::UnscaledTime() - start >= _lifetime;
    });
    GetObject().SetActive(false);
}

std::unique_ptr<Engine::Object> BuildPageFlipper(const Theme& theme) {
    auto root = WindowRoot("Page Flipper");
    Engine::Object& container = root->AddChild(WindowRoot("Page"));
    Engine::Object& front = container.AddChild(WindowRoot("Previous Screen"));
    auto& picture = front.AddComponent<Engine::Triangles>();
    // The page takes presses: nothing can be tapped in the middle of a change.
    picture.SetRaycastTarget(true);
    Engine::Object& back = container.AddChild(WindowRoot("Back Of Page"));
    auto& backMesh = back.AddComponent<Engine::Triangles>();
    Engine::Object& marker = container.AddChild("Fold Marker");
    auto& markerRect = Engine::RectTransform::Of(marker);
    markerRect.AnchorMin = markerRect.AnchorMax = {FoldStart, 1};
    markerRect.Pivot = {0.5f, 1};
    markerRect.SizeDelta = {10, 100};
    auto& fold = marker.AddComponent<FoldMarker>();
    front.AddComponent<PageMask>(picture, backMesh, marker, theme.PageBack);

    auto& animator = container.AddComponent<Engine::Animator>();
    animator.SetUnscaledTime(true);
    Engine::AnimationClip flip(PageFlipper::FlipState, FlipTime);
    flip.Tween(
        0, FlipTime, FoldStart, FoldEnd,
        [&markerRect](float x) { markerRect.AnchorMin.X = markerRect.AnchorMax.X = x; },
        Engine::Ease::InOutQuad);
    flip.Tween(0, FlipTime, FoldAngleStart, FoldAngleEnd,
               [&fold](float angle) { fold.AngleDegrees = angle; });
    animator.AddState(std::move(flip));

    root->AddComponent<PageFlipper>(container, picture, Lifetime);
    return root;
}

}  // namespace Maivor::UI
