#pragma once
// RectTransform: where a UI element sits inside its parent's rectangle. Units are the canvas's reference
// units, y down, (0, 0) = top left.
//   AnchorMin/AnchorMax  the anchor box as fractions of the parent rectangle
//   Pivot                the point of the element (fractions of its own size) that AnchoredPosition places
//   AnchoredPosition     the pivot's offset from the anchor box's pivot point
//   SizeDelta            the size beyond the anchor box (the size itself when both anchors are equal)
//   Scale                scales the element and everything below it around the pivot
// An object without a RectTransform takes its parent's rectangle.
#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"

namespace Engine {

// A placed rectangle and the scale that applies to the offsets of its children.
struct Placement {
    Rect Area;
    Vector2 Scale{1, 1};
};

class RectTransform : public Component {
  public:
    Vector2 AnchorMin{0, 0};
    Vector2 AnchorMax{0, 0};
    Vector2 Pivot{0, 0};
    Vector2 AnchoredPosition{0, 0};
    Vector2 SizeDelta{100, 100};
    Vector2 Scale{1, 1};

    // The RectTransform of object, added when it has none.
    static RectTransform& Of(Object& object);

    // Top-left anchored, top-left pivot: x, y from the parent's top left, and a fixed size.
    RectTransform& SetRect(float x, float y, float width, float height);
    // Fills the parent with the given margins.
    RectTransform& Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // Centred in the parent (anchors and pivot in the middle), offset by x, y.
    RectTransform& Center(float width, float height, float x = 0, float y = 0);

    Placement Place(const Placement& parent) const;
    // The placement in canvas units, computed through the parents up to the canvas.
    Placement WorldPlacement() const;
    Rect WorldRect() const { return WorldPlacement().Area; }
    // Size in this element's own units (before the scale of its parents).
    Vector2 Size() const;
};

// The placement of any object: its RectTransform's, or its parent's when it has none; the canvas rectangle
// at the canvas.
Placement WorldPlacementOf(const Object& object);

}  // namespace Engine
