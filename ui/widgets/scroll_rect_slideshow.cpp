/*
 * Moves a horizontal scroll view towards one of a set of resting positions. The drag handlers and
 * ShiftPivot record what the player wants, and Update acts on it once IsDragged is false. The
 * state they share is _shiftedPivotIndex, the pivot a button press asked for, or -1 when the
 * nearest pivot decides. Awake subscribes to the view's drag events and OnDestroy removes the same
 * handles.
 */
#include "ui/widgets/scroll_rect_slideshow.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/clock.h"
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/scroll_view.h"
#include "engine/sdl/widgets.h"
#include "ui/kit/theme.h"

namespace Maivor::UI {

void ScrollRectSlideshow::Awake() {
    if (!_scroll) return;
    _scroll->SetHorizontalNormalizedPosition(0);
    _beginDrag = _scroll->OnBeginDragEvent().Add([this](const Engine::PointerEvent&) { OnBeginDrag(); });
    _endDrag = _scroll->OnEndDragEvent().Add([this](const Engine::PointerEvent&) { OnEndDrag(); });
}

void ScrollRectSlideshow::OnDestroy() {
    if (!_scroll) return;
    _scroll->OnBeginDragEvent().Remove(_beginDrag);
    _scroll->OnEndDragEvent().Remove(_endDrag);
}

bool ScrollRectSlideshow::IsDragged() const {
    // Unscaled time keeps the rest period running whatever the game's time scale. The far negative
    // start value of _lastDragTime makes a new slideshow count as not dragged.
    return _isDraggedNow || Engine::Clock::UnscaledTime() - _lastDragTime < DragRestTime;
}

void ScrollRectSlideshow::OnBeginDrag() {
    // A drag overrides a step asked for earlier, so the view settles by position afterwards.
    _shiftedPivotIndex = -1;
    _isDraggedNow = true;
    _lastDragTime = Engine::Clock::UnscaledTime();
}

void ScrollRectSlideshow::OnEndDrag() {
    _shiftedPivotIndex = -1;
    _isDraggedNow = false;
    _lastDragTime = Engine::Clock::UnscaledTime();
}

void ScrollRectSlideshow::OnScroll() {
    // Restarts the rest period but, unlike a drag, keeps a pending step.
    _lastDragTime = Engine::Clock::UnscaledTime();
}

int ScrollRectSlideshow::GetCurrentPivotIndex(bool ignoreShiftedIndex) const {
    if (!ignoreShiftedIndex && _shiftedPivotIndex >= 0) return _shiftedPivotIndex;
    // -1 means there is nothing to choose from; callers must check before using the result as an
    // index.
    if (_scrollPivots.empty() || !_scroll) return -1;
    const float position = _scroll->HorizontalNormalizedPosition();
    int nearest = 0;
    // The strict comparison keeps the lower index on a tie: with pivots 0, 0.5 and 1, position
    // 0.25 gives 0.
    for (int i = 1; i < static_cast<int>(_scrollPivots.size()); ++i)
        if (std::abs(_scrollPivots[static_cast<std::size_t>(i)] - position) <
            std::abs(_scrollPivots[static_cast<std::size_t>(nearest)] - position))
            nearest = i;
    return nearest;
}

void ScrollRectSlideshow::ShiftPivot(int direction) {
    if (_scrollPivots.empty()) return;
    // Counting from the pending pivot lets quick presses add up: two presses to the right from
    // page 0 aim at page 2 though the view has barely moved.
    const int from = _shiftedPivotIndex >= 0 ? _shiftedPivotIndex : GetCurrentPivotIndex(true);
    _shiftedPivotIndex = std::clamp(from + direction, 0, static_cast<int>(_scrollPivots.size()) - 1);
}

void ScrollRectSlideshow::Update() {
    if (!_scroll || _scrollPivots.empty() || IsDragged()) return;
    // Once the requested pivot is also the nearest, the request has done its work and the nearest
    // pivot leads to the same place.
    if (_shiftedPivotIndex >= 0 && _shiftedPivotIndex == GetCurrentPivotIndex(true)) _shiftedPivotIndex = -1;
    const float target = _scrollPivots[static_cast<std::size_t>(GetCurrentPivotIndex(false))];
    float position = Engine::Lerp(_scroll->HorizontalNormalizedPosition(), target, _scrollLerpFactor);
    const float step = _scrollMoveTowards * Engine::Clock::DeltaTime();
    // The lerp alone would only creep closer, so a fixed step follows and lands exactly on the
    // target when within reach. From 0 towards 1 with a frame of 0.02 s: the lerp gives 0.2, the
    // step adds 0.5 * 0.02 = 0.01, and the result is 0.21.
    position = std::abs(target - position) <= step ? target : position + (target > position ? step : -step);
    _scroll->SetHorizontalNormalizedPosition(position);
}

std::unique_ptr<Engine::Object> BuildScrollRectSlideshow(const Theme&, const Engine::Rect& rect, int pages) {
    pages = std::max(pages, 1);
    auto root = Engine::MakeRect("Slideshow", rect);
    root->AddComponent<Engine::RectMask>();
    auto& content = root->AddChild(
        Engine::MakeRect("Content", {0, 0, rect.Width * static_cast<float>(pages), rect.Height}));
    auto& scroll = root->AddComponent<Engine::ScrollView>();
    scroll.SetContent(&Engine::RectTransform::Of(content));
    scroll.SetVertical(false);
    auto& slideshow = root->AddComponent<ScrollRectSlideshow>(&scroll);
    std::vector<float> pivots;
    // The view travels pages - 1 page widths from end to end, so three pages rest at 0, 0.5 and 1.
    // A single page is handled apart to avoid dividing 0 by 0.
    for (int i = 0; i < pages; ++i)
        pivots.push_back(pages == 1 ? 0 : static_cast<float>(i) / static_cast<float>(pages - 1));
    slideshow.SetScrollPivots(std::move(pivots));
    return root;
}

}  // namespace Maivor::UI
