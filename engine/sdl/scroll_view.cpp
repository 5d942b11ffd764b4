/*
 * Slides a content rectangle behind a clipping viewport by drag, wheel, glide or a position set
 * from code. All four end in MoveContentTo, which keeps the content in range and reports real
 * changes. Offsets run from 0 at the start down to the negative MinimumPosition at the end. During
 * a drag the pointer events move the content while LateUpdate measures its speed from frame to
 * frame; after release LateUpdate spends that speed on the glide.
 */
#include "engine/sdl/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/clock.h"
#include "engine/runtime/object.h"
#include "engine/sdl/canvas_group.h"

namespace Engine {

// A mask already on the object is kept, not doubled.
void ScrollView::Awake() {
    if (!GetObject().GetComponent<RectMask>()) GetObject().AddComponent<RectMask>();
}

// At a world scale of 2 this gives 0.5, so a pointer that moves 100 canvas units moves the content
// by 50 of its own. A scale of 0 counts as 1 to avoid dividing by zero.
Vector2 ScrollView::UnitScale() const {
    const Placement world = WorldPlacementOf(GetObject());
    return {world.Scale.X != 0 ? 1 / world.Scale.X : 1, world.Scale.Y != 0 ? 1 / world.Scale.Y : 1};
}

// A viewport 400 high over content 1000 high at scale 1 gives -600. Content 300 high would give
// 100, which is cut to 0, so content that fits cannot move.
Vector2 ScrollView::MinimumPosition() const {
    if (!_content) return {0, 0};
    const Placement world = WorldPlacementOf(GetObject());
    const Vector2 scale = UnitScale();
    const Vector2 view{world.Area.Width * scale.X, world.Area.Height * scale.Y};
    const Vector2 content = _content->SizeDelta;
    return {std::min(0.0f, view.X - content.X * _content->Scale.X),
            std::min(0.0f, view.Y - content.Y * _content->Scale.Y)};
}

// With a minimum of -600, an offset of -150 reads as 0.25. The test for a negative minimum also
// avoids dividing by zero where the content fits.
Vector2 ScrollView::NormalizedPosition() const {
    if (!_content) return {0, 0};
    const Vector2 minimum = MinimumPosition();
    return {minimum.X < 0 ? _content->AnchoredPosition.X / minimum.X : 0,
            minimum.Y < 0 ? _content->AnchoredPosition.Y / minimum.Y : 0};
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    if (!_content) return;
    const Vector2 minimum = MinimumPosition();
    MoveContentTo(
        {minimum.X * std::clamp(position.X, 0.0f, 1.0f), minimum.Y * std::clamp(position.Y, 0.0f, 1.0f)});
    // Otherwise a glide still under way would carry the content off the position just set.
    _velocity = {0, 0};
}

void ScrollView::MoveContentTo(Vector2 position) {
    if (!_content) return;
    const Vector2 minimum = MinimumPosition();
    // Starting from the present offset leaves an axis that is switched off where it is.
    Vector2 clamped = _content->AnchoredPosition;
    if (_horizontal) clamped.X = std::clamp(position.X, minimum.X, 0.0f);
    if (_vertical) clamped.Y = std::clamp(position.Y, minimum.Y, 0.0f);
    // The content sits at the viewport's top left.
    _content->AnchorMin = _content->AnchorMax = _content->Pivot = {0, 0};
    // Listeners hear nothing while the content is pushed against an edge. The anchors and pivot
    // are set before this return, so content that does not move gets them too.
    if (clamped == _content->AnchoredPosition) return;
    _content->AnchoredPosition = clamped;
    _onValueChanged.Raise(NormalizedPosition());
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    if (!_content) return;
    _dragging = true;
    _velocity = {0, 0};
    _dragStartContent = _content->AnchoredPosition;
    // Measured from the press, so the distance covered before the drag began is included in the
    // first OnDrag.
    _dragStartPointer = event.PressPosition;
    _previousPosition = _content->AnchoredPosition;
    _onBeginDrag.Raise(event);
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!_dragging || !_content) return;
    const Vector2 scale = UnitScale();
    // Each move is worked out from the start of the drag, not from the last event. A pointer
    // dragged 80 units past an edge must therefore come back those 80 before the content follows
    // again.
    const Vector2 moved = event.Position - _dragStartPointer;
    MoveContentTo({_dragStartContent.X + moved.X * scale.X, _dragStartContent.Y + moved.Y * scale.Y});
    _onDrag.Raise(event);
}

void ScrollView::OnEndDrag(const PointerEvent& event) {
    if (!_dragging) return;
    _dragging = false;
    // With inertia on, the speed is left in place for LateUpdate to glide on.
    if (!_inertia) _velocity = {0, 0};
    _onEndDrag.Raise(event);
}

void ScrollView::OnScroll(Vector2 amount) {
    if (!_content) return;
    const Vector2 scale = UnitScale();
    // A vertical wheel scrolls a horizontal-only view sideways.
    if (!_vertical && amount.X == 0) amount = {amount.Y, 0};
    MoveContentTo({_content->AnchoredPosition.X - amount.X * scale.X,
                   _content->AnchoredPosition.Y - amount.Y * scale.Y});
    _velocity = {0, 0};
}

void ScrollView::LateUpdate() {
    if (!_content) return;
    const float dt = Clock::UnscaledDeltaTime();
    // The speed below is divided by dt, so a frame without elapsed time is skipped.
    if (dt <= 0) return;
    const Vector2 position = _content->AnchoredPosition;
    if (_dragging) {
        // The speed the content is dragged at, smoothed over the last frames, for the glide after release.
        const Vector2 speed = (position - _previousPosition) * (1 / dt);
        // A frame of 0.02 s takes a fifth of the new speed; from 0.1 s on, the new speed replaces
        // the old one whole, and the limit of 1 prevents overshooting it.
        const float blend = std::min(1.0f, dt * 10);
        _velocity = {Lerp(_velocity.X, speed.X, blend), Lerp(_velocity.Y, speed.Y, blend)};
    } else if (_inertia && (_velocity.X != 0 || _velocity.Y != 0)) {
        // Raising the rate to the power of dt makes the slowing independent of the frame rate: at
        // 0.135, a speed of 1000 is down to 135 after one second, however many frames that took.
        const float keep = std::pow(_decelerationRate, dt);
        _velocity = _velocity * keep;
        // The decay alone only approaches zero, so a speed below 1 unit per second is ended here.
        if (std::fabs(_velocity.X) < 1) _velocity.X = 0;
        if (std::fabs(_velocity.Y) < 1) _velocity.Y = 0;
        MoveContentTo(position + _velocity * dt);
        // Stopped by an edge: no speed left on that axis.
        if (_content->AnchoredPosition.X == position.X) _velocity.X = 0;
        // An axis that is switched off does not move either, so it loses its speed here as well.
        if (_content->AnchoredPosition.Y == position.Y) _velocity.Y = 0;
    }
    _previousPosition = _content->AnchoredPosition;
}

}  // namespace Engine
