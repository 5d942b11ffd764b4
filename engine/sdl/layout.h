#pragma once
// Layouts. They place the active children of their object that have a RectTransform, each frame before
// drawing (and on Apply()).
//
// GridLayout: cells of CellSize in rows of ColumnCount, Spacing between them, Padding (left, top) first;
// with FitContent the object's size follows the rows and columns (scroll view content).
// HorizontalLayout: children side by side, left to right, Spacing between them, each as wide as its
// LayoutElement asks (the larger of MinWidth and the preferred width) and as high as the object.
// LayoutElement: MinWidth; the preferred width is PreferredWidth when set (≥ 0), else that of the text on
// the same object.
#include "engine/runtime/component.h"
#include "engine/sdl/geometry.h"
#include "engine/sdl/pointer_handler.h"

namespace Engine {

class GridLayout : public Component, public LayoutGroup {
  public:
    Vector2 CellSize{100, 100};
    Vector2 Spacing{0, 0};
    Vector2 Padding{0, 0};
    int ColumnCount = 1;
    bool FitContent = false;

    void ApplyLayout() override;
};

class HorizontalLayout : public Component, public LayoutGroup {
  public:
    float Spacing = 0;
    float PaddingLeft = 0;
    bool FitContent = false;

    void ApplyLayout() override;
};

class LayoutElement : public Component {
  public:
    float MinWidth = 0;
    float PreferredWidth = -1;

    // The width a layout gives the element.
    float Width() const;
};

}  // namespace Engine
