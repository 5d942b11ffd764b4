#pragma once
// ScrollView: a viewport (this object, which clips its subtree) over a larger content element that the
// player drags, horizontally and/or vertically. Releasing a drag lets the content glide on (inertia)
// with its speed falling by DecelerationRate per second; the content never leaves the viewport's range.
// The content is placed with its top left at the viewport's top left plus its AnchoredPosition.
//
// NormalizedPosition: 0 = at the start (content's left/top edge at the viewport's), 1 = at the end
// (right/bottom edges together); 0 on an axis where the content fits.
// Notifications: OnBeginDrag, OnDrag, OnEndDrag (canvas units), OnValueChanged (normalised position)
// whenever the content moved.
#include "engine/runtime/event.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/pointer_handler.h"
#include "engine/sdl/rect_transform.h"

namespace Engine {

class ScrollView : public Component, public PointerHandler {
  public:
    RectTransform* Content() const { return _content; }
    void SetContent(RectTransform* content) { _content = content; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().X; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().Y}); }
    float VerticalNormalizedPosition() const { return NormalizedPosition().Y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().X, y}); }

    Vector2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {0, 0}; }
    bool IsDragging() const { return _dragging; }

    Event<const PointerEvent&>& OnBeginDragEvent() { return _onBeginDrag; }
    Event<const PointerEvent&>& OnDragEvent() { return _onDrag; }
    Event<const PointerEvent&>& OnEndDragEvent() { return _onEndDrag; }
    Event<Vector2>& OnValueChanged() { return _onValueChanged; }

    bool WantsDrags() const override { return IsActiveAndEnabled() && _content; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(Vector2 amount) override;

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    // How far the content can move: [min, 0] on each axis, in the viewport's units.
    Vector2 MinimumPosition() const;
    void MoveContentTo(Vector2 position);
    // Canvas units → the content's units.
    Vector2 UnitScale() const;

    RectTransform* _content = nullptr;
    bool _horizontal = true;
    bool _vertical = true;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    bool _dragging = false;
    Vector2 _dragStartContent;
    Vector2 _dragStartPointer;
    Vector2 _previousPosition;
    Vector2 _velocity;
    Event<const PointerEvent&> _onBeginDrag;
    Event<const PointerEvent&> _onDrag;
    Event<const PointerEvent&> _onEndDrag;
    Event<Vector2> _onValueChanged;
};

}  // namespace Engine
