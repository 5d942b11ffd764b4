#include "ui/widgets/transform_binder.h"

#include "engine/sdl/rect_transform.h"

namespace Maivor::UI {

void TransformBinder::Follow() {
    if (!_anchorTransform || _anchorTransform->IsBeingDestroyed()) return;
    auto& own = Engine::RectTransform::Of(GetObject());
    const Engine::Placement mine = own.WorldPlacement();
    const Engine::Vector2 offset = _anchorTransform->WorldRect().Center() - mine.Area.Center();
    // The world offset in the parent's units: the element's own scale does not move its pivot.
    const float scaleX = own.Scale.X != 0 ? mine.Scale.X / own.Scale.X : 1;
    const float scaleY = own.Scale.Y != 0 ? mine.Scale.Y / own.Scale.Y : 1;
    own.AnchoredPosition.X += scaleX != 0 ? offset.X / scaleX : 0;
    own.AnchoredPosition.Y += scaleY != 0 ? offset.Y / scaleY : 0;
}

}  // namespace Maivor::UI
