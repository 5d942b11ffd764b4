/*
 * Resolves anchored rectangles into canvas units. WorldPlacementOf climbs from an object to its
 * canvas, and on the way back Place combines each level's fields with the parent's rectangle and
 * accumulated scale. The setters only fill in fields and leave Scale alone; no result is cached,
 * so each query walks the chain again and sees the latest values.
 */
#include "engine/sdl/rect_transform.h"

#include "engine/sdl/canvas.h"

namespace Engine {

RectTransform& RectTransform::Of(Object& object) {
    if (auto* found = object.GetComponent<RectTransform>()) return *found;
    return object.AddComponent<RectTransform>();
}

RectTransform& RectTransform::SetRect(float x, float y, float width, float height) {
    AnchorMin = AnchorMax = Pivot = {0, 0};
    AnchoredPosition = {x, y};
    SizeDelta = {width, height};
    return *this;
}

RectTransform& RectTransform::Stretch(float left, float top, float right, float bottom) {
    AnchorMin = {0, 0};
    AnchorMax = {1, 1};
    Pivot = {0, 0};
    AnchoredPosition = {left, top};
    // SizeDelta is added to the anchor box, so margins count negative: 10 and 20 in a parent 300
    // wide give -30, a width of 270 starting at 10.
    SizeDelta = {-left - right, -top - bottom};
    return *this;
}

RectTransform& RectTransform::Center(float width, float height, float x, float y) {
    AnchorMin = AnchorMax = Pivot = {0.5f, 0.5f};
    AnchoredPosition = {x, y};
    SizeDelta = {width, height};
    return *this;
}

Placement RectTransform::Place(const Placement& parent) const {
    const Rect& p = parent.Area;
    const float x0 = p.X + AnchorMin.X * p.Width, x1 = p.X + AnchorMax.X * p.Width;
    const float y0 = p.Y + AnchorMin.Y * p.Height, y1 = p.Y + AnchorMax.Y * p.Height;
    // The anchor box already carries the parent's scale through its Area, while SizeDelta does
    // not. Under a parent 200 wide at scale 2, full anchors with SizeDelta -10 give 200 - 20 =
    // 180.
    const float width = ((x1 - x0) + SizeDelta.X * parent.Scale.X) * Scale.X;
    const float height = ((y1 - y0) + SizeDelta.Y * parent.Scale.Y) * Scale.Y;
    const float pivotX = x0 + (x1 - x0) * Pivot.X + AnchoredPosition.X * parent.Scale.X;
    const float pivotY = y0 + (y1 - y0) * Pivot.Y + AnchoredPosition.Y * parent.Scale.Y;
    // Scaling spreads around the pivot: a width of 50 at Scale 2 with a centred pivot at 100
    // covers 50 to 150.
    return {{pivotX - width * Pivot.X, pivotY - height * Pivot.Y, width, height},
            {parent.Scale.X * Scale.X, parent.Scale.Y * Scale.Y}};
}

Placement WorldPlacementOf(const Object& object) {
    // The canvas ends the climb, so neither its parents nor a RectTransform on it has an effect.
    if (const auto* canvas = object.GetComponent<Canvas>()) {
        const Vector2 size = canvas->Size();
        return {{0, 0, size.X, size.Y}, {1, 1}};
    }
    const Placement parent = object.Parent() ? WorldPlacementOf(*object.Parent()) : Placement{};
    if (const auto* rect = object.GetComponent<RectTransform>()) return rect->Place(parent);
    return parent;
}

Placement RectTransform::WorldPlacement() const {
    return WorldPlacementOf(GetObject());
}

Vector2 RectTransform::Size() const {
    const Placement world = WorldPlacement();
    // The accumulated scale includes this element's own, so one drawn 200 wide at scale 2 reports
    // 100. A zero scale yields 0 instead of a division by zero.
    return {world.Scale.X != 0 ? world.Area.Width / world.Scale.X : 0,
            world.Scale.Y != 0 ? world.Area.Height / world.Scale.Y : 0};
}

}  // namespace Engine
