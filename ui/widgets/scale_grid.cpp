/*
 * Recomputes the cell size from the object's current width, so 1080 gives cells of 270 by 270.
 */
#include "ui/widgets/scale_grid.h"

#include "engine/sdl/layout.h"
#include "engine/sdl/rect_transform.h"

namespace Maivor::UI {

void ScaleGrid::Update() {
    auto* grid = GetObject().GetComponent<Engine::GridLayout>();
    if (!grid) return;
    const float side = Engine::RectTransform::Of(GetObject()).Size().X / CellsPerRow;
    grid->CellSize = {side, side};
}

}  // namespace Maivor::UI
