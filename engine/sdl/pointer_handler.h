#pragma once
// PointerHandler: what the canvas calls on the components that take pointer input. A press goes to the
// front-most graphic under the pointer that is a raycast target, visible (active, alpha above 0) and not
// under a group that lets presses through; it is then handed to the nearest component, from that object
// up through its parents, that wants clicks (and, separately, to the nearest that wants drags). The
// front-most graphic also blocks what lies under it when no one above it wants the press.
#include "engine/sdl/geometry.h"

namespace Engine {

struct PointerEvent {
    Vector2 Position;       // canvas units
    Vector2 PressPosition;  // where the press began
    Vector2 Delta;          // since the last event of this press
};

class PointerHandler {
  public:
    // Handlers are tracked while they live, so a press whose element goes away mid-press is dropped safely.
    PointerHandler();
    virtual ~PointerHandler();
    PointerHandler(const PointerHandler&) = delete;
    PointerHandler& operator=(const PointerHandler&) = delete;
    virtual bool WantsClicks() const { return false; }
    virtual bool WantsDrags() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // Wheel or two-finger scroll over the element; in canvas units.
    virtual void OnScroll(Vector2) {}
};

// LayoutGroup: arranges its object's children; the canvas calls it before it places them.
class LayoutGroup {
  public:
    virtual ~LayoutGroup() = default;
    virtual void ApplyLayout() = 0;
};

}  // namespace Engine
