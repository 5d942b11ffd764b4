/*
 * Builds a rounded box from seven child images and keeps pointers to them for later changes. AddTo
 * creates and anchors the pieces once, after which the anchors make them follow the box's size.
 * LateUpdate only switches the middle strip on or off, and SetColor retints the pieces.
 */
#include "ui/kit/rounded_box.h"

#include "engine/runtime/object.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "ui/kit/art.h"

namespace Maivor::UI {

RoundedBox& RoundedBox::AddTo(Engine::Object& parent, float radius, Engine::Color color, bool raycast,
                              const char* name) {
    Engine::Object& box = parent.AddChild(name);
    Engine::RectTransform::Of(box).Stretch();
    auto& rounded = box.AddComponent<RoundedBox>();
    rounded._color = color;
    rounded._radius = radius;
    // Pieces are stored in the order of the calls below, and LateUpdate finds the middle strip by
    // its index, 5. Reordering the calls, or adding one before it, would hide the wrong piece.
    int next = 0;
    const auto piece = [&](const char* pieceName, const Engine::Sprite* sprite, Engine::Vector2 anchorMin,
                           Engine::Vector2 anchorMax, Engine::Vector2 pivot, Engine::Vector2 position,
                           Engine::Vector2 size) {
        Engine::Object& object = box.AddChild(pieceName);
        auto& rect = Engine::RectTransform::Of(object);
        rect.AnchorMin = anchorMin;
        rect.AnchorMax = anchorMax;
        rect.Pivot = pivot;
        rect.AnchoredPosition = position;
        rect.SizeDelta = size;
        auto& image = object.AddComponent<Engine::Image>();
        image.SetSprite(sprite);
        image.SetTint(color);
        image.SetRaycastTarget(raycast);
        rounded._pieces[next++] = &image;
    };
    const float r = radius;
    piece("Top Left", &Art::CornerPiece(Corner::TopLeft), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {r, r});
    piece("Top Right", &Art::CornerPiece(Corner::TopRight), {1, 0}, {1, 0}, {1, 0}, {0, 0}, {r, r});
    piece("Bottom Left", &Art::CornerPiece(Corner::BottomLeft), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {r, r});
    piece("Bottom Right", &Art::CornerPiece(Corner::BottomRight), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {r, r});
    // The strips have no sprite and fill what the corners leave. For a 300 by 100 box with radius
    // 44, the top strip starts at 44 and is 212 wide, and the middle is 12 high.
    piece("Top", nullptr, {0, 0}, {1, 0}, {0, 0}, {r, 0}, {-2 * r, r});
    piece("Middle", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, r}, {0, -2 * r});
    piece("Bottom", nullptr, {0, 1}, {1, 1}, {0, 1}, {r, 0}, {-2 * r, r});
    return rounded;
}

void RoundedBox::LateUpdate() {
    Engine::Image* middle = _pieces[5];
    // The entries stay null on a component that was not set up by AddTo.
    if (!middle) return;
    // The half unit absorbs rounding in the layout: with radius 44, a box 88 high counts as a
    // pill, and the strip appears only above 88.5.
    const bool tall = Engine::RectTransform::Of(GetObject()).Size().Y > 2 * _radius + 0.5f;
    if (middle->GetObject().ActiveSelf() != tall) middle->GetObject().SetActive(tall);
}

void RoundedBox::SetColor(Engine::Color color) {
    _color = color;
    // The middle strip is tinted even while inactive, so it has the right colour when it comes
    // back.
    for (Engine::Image* piece : _pieces)
        if (piece) piece->SetTint(color);
}

}  // namespace Maivor::UI
