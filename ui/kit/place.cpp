/*
 * Turns distances from a parent's edges into anchors, pivot, offset and size delta, in that order
 * in each braced list. Anchors and pivot are fractions, with 0 at the left or top and 1 at the
 * right or bottom. Nothing moves until ApplyTo copies the result to a rect.
 */
#include "ui/kit/place.h"

#include "engine/sdl/rect_transform.h"

namespace Maivor::UI {

Place Place::At(float x, float y, float width, float height) {
    return {{0, 0}, {0, 0}, {0, 0}, {x, y}, {width, height}};
}

Place Place::Top(float top, float width, float height, float x) {
    return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, top}, {width, height}};
}

// The caller passes a positive distance; it is negated because y grows downwards and the box must
// move up from the bottom edge.
Place Place::Bottom(float bottom, float width, float height, float x) {
    return {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, -bottom}, {width, height}};
}

Place Place::Center(float width, float height, float x, float y) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {width, height}};
}

// In a parent 1080 wide, margins of 72 on both sides give offset 72 and delta -144, so the box is
// 936 wide.
Place Place::Fill(float left, float top, float right, float bottom) {
    // With the pivot at the top left, the offset moves the box's top left and the size delta shrinks it.
    return {{0, 0}, {1, 1}, {0, 0}, {left, top}, {-(left + right), -(top + bottom)}};
}

// Only x is stretched: both anchors share the same y, so the height is used as it is.
Place Place::TopRow(float top, float height, float sideMargin) {
    return {{0, 0}, {1, 0}, {0, 0}, {sideMargin, top}, {-2 * sideMargin, height}};
}

Place Place::BottomRow(float bottom, float height, float sideMargin) {
    return {{0, 1}, {1, 1}, {0, 1}, {sideMargin, -bottom}, {-2 * sideMargin, height}};
}

Place Place::TopLeft(float x, float y, float width, float height) {
    return {{0, 0}, {0, 0}, {0, 0}, {x, y}, {width, height}};
}

Place Place::TopRight(float x, float y, float width, float height) {
    return {{1, 0}, {1, 0}, {1, 0}, {-x, y}, {width, height}};
}

Place Place::BottomLeft(float x, float y, float width, float height) {
    return {{0, 1}, {0, 1}, {0, 1}, {x, -y}, {width, height}};
}

Place Place::BottomRight(float x, float y, float width, float height) {
    return {{1, 1}, {1, 1}, {1, 1}, {-x, -y}, {width, height}};
}

// Overwrites these five fields together; the rect's scale is left as it was.
void Place::ApplyTo(Engine::RectTransform& rect) const {
    rect.AnchorMin = AnchorMin;
    rect.AnchorMax = AnchorMax;
    rect.Pivot = Pivot;
    rect.AnchoredPosition = Position;
    rect.SizeDelta = Size;
}

}  // namespace Maivor::UI
