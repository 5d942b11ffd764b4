#include "ui/kit/gradient.h"

#include "engine/runtime/object.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/triangles.h"

namespace Maivor::UI {

void Gradient::Refresh() {
    const Engine::Vector2 size = Engine::RectTransform::Of(GetObject()).Size();
    if (size == _size && !_mesh.Vertices().empty()) return;
    _size = size;
    _mesh.Clear();
    _mesh.AddQuad({{0, 0}, {0, 0}, _top}, {{size.X, 0}, {1, 0}, _top}, {{size.X, size.Y}, {1, 1}, _bottom},
                  {{0, size.Y}, {0, 1}, _bottom});
}

}  // namespace Maivor::UI
