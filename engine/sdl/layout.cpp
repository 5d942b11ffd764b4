/*
 * Arranges an object's children by overwriting their RectTransforms. Both passes walk the children
 * in order, skip inactive ones and those without a RectTransform, and carry a running cell index
 * or x offset. The horizontal pass asks LayoutElement for widths, and with FitContent the object's
 * own size is written last, from what the pass counted.
 */
#include "engine/sdl/layout.h"

#include <algorithm>

#include "engine/runtime/object.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"

namespace Engine {

void GridLayout::ApplyLayout() {
    Object& self = GetObject();
    // A count of zero or less acts as one column, which also keeps the divisions below from
    // dividing by zero.
    const int columns = std::max(1, ColumnCount);
    int index = 0;
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        Object& child = self.Child(i);
        auto* rect = child.GetComponent<RectTransform>();
        if (!child.ActiveSelf() || !rect) continue;
        // Only placed children advance index, so a skipped child leaves no gap. With 3 columns,
        // index 4 lands in column 1, row 1.
        const int column = index % columns, row = index / columns;
        rect->SetRect(Padding.X + static_cast<float>(column) * (CellSize.X + Spacing.X),
                      Padding.Y + static_cast<float>(row) * (CellSize.Y + Spacing.Y), CellSize.X, CellSize.Y);
        ++index;
    }
    if (FitContent) {
        if (auto* rect = self.GetComponent<RectTransform>()) {
            // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. With no children the
            // size is just the padding on both sides.
            const int rows = (index + columns - 1) / columns;
            const int used = std::min(index, columns);
            rect->SizeDelta = {Padding.X * 2 + static_cast<float>(used) * CellSize.X +
                                   static_cast<float>(std::max(0, used - 1)) * Spacing.X,
                               Padding.Y * 2 + static_cast<float>(rows) * CellSize.Y +
                                   static_cast<float>(std::max(0, rows - 1)) * Spacing.Y};
        }
    }
}

void HorizontalLayout::ApplyLayout() {
    Object& self = GetObject();
    float x = PaddingLeft;
    bool first = true;
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        Object& child = self.Child(i);
        auto* rect = child.GetComponent<RectTransform>();
        if (!child.ActiveSelf() || !rect) continue;
        if (!first) x += Spacing;
        first = false;
        const auto* element = child.GetComponent<LayoutElement>();
        // Without a LayoutElement the child's own SizeDelta.X is both read and written back, so
        // repeated passes give the same width.
        const float width = element ? element->Width() : rect->SizeDelta.X;
        // Anchored from top to bottom with no extra height, the child follows the object's height.
        rect->AnchorMin = {0, 0};
        rect->AnchorMax = {0, 1};
        rect->Pivot = {0, 0};
        rect->AnchoredPosition = {x, 0};
        rect->SizeDelta = {width, 0};
        x += width;
    }
    if (FitContent)
        if (auto* rect = self.GetComponent<RectTransform>()) rect->SizeDelta.X = x + PaddingLeft;
}

float LayoutElement::Width() const {
    float preferred = PreferredWidth;
    // If there is no Text either, the negative value stays and loses to a MinWidth of 0 or more.
    if (preferred < 0)
        if (auto* text = GetObject().GetComponent<Text>()) preferred = text->PreferredWidth();
    return std::max(MinWidth, preferred);
}

}  // namespace Engine
