#pragma once
// Place: where an element sits in its parent, by anchors, so a window lays itself out for any display
// height (a tall phone gets more room between the top and the bottom groups, not a stretched layout).
// Distances are reference units; y grows downwards.
//
//   Place::Top(220, 900, 160)          centred, its top 220 below the parent's top
//   Place::Bottom(120, 720, 140)       centred, its bottom 120 above the parent's bottom
//   Place::Center(900, 600)            centred (offset by x, y)
//   Place::Fill(72, 0, 72, 0)          stretched, with margins left, top, right, bottom
//   Place::TopRow(220, 160, 72)        stretched across (with side margins), its top 220 below the top
//   Place::At(40, 40, 200, 100)        top left corner at x, y (the engine's SetRect)
#include "engine/sdl/geometry.h"

namespace Engine {
class RectTransform;
}

namespace Maivor::UI {

struct Place {
    Engine::Vector2 AnchorMin{0, 0};
    Engine::Vector2 AnchorMax{0, 0};
    Engine::Vector2 Pivot{0, 0};
    Engine::Vector2 Position{0, 0};
    Engine::Vector2 Size{100, 100};  // size beyond the anchor box (the size itself for point anchors)

    static Place At(float x, float y, float width, float height);
    static Place Top(float top, float width, float height, float x = 0);
    static Place Bottom(float bottom, float width, float height, float x = 0);
    static Place Center(float width, float height, float x = 0, float y = 0);
    static Place Fill(float left = 0, float top = 0, float right = 0, float bottom = 0);
    static Place TopRow(float top, float height, float sideMargin = 0);
    static Place BottomRow(float bottom, float height, float sideMargin = 0);
    // At a corner, inset by x and y from both its edges.
    static Place TopLeft(float x, float y, float width, float height);
    static Place TopRight(float x, float y, float width, float height);
    static Place BottomLeft(float x, float y, float width, float height);
    static Place BottomRight(float x, float y, float width, float height);

    void ApplyTo(Engine::RectTransform& rect) const;
};

}  // namespace Maivor::UI
