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
    // A grid of quads that share whole edges: pieces the renderer needs not split, so no seam shows where
    // a split edge would meet an unsplit one.
    const auto colorAt = [this](float t) {
        const auto channel = [t](std::uint8_t top, std::uint8_t bottom) {
            return static_cast<std::uint8_t>(Engine::Lerp(top, bottom, t) + 0.5f);
        };
        return Engine::Color{channel(_top.R, _bottom.R), channel(_top.G, _bottom.G),
                             channel(_top.B, _bottom.B), channel(_top.A, _bottom.A)};
    };
    for (int row = 0; row < Rows; ++row) {
        const float v0 = static_cast<float>(row) / Rows, v1 = static_cast<float>(row + 1) / Rows;
        const Engine::Color top = colorAt(v0), bottom = colorAt(v1);
        for (int column = 0; column < Columns; ++column) {
            const float u0 = static_cast<float>(column) / Columns,
                        u1 = static_cast<float>(column + 1) / Columns;
            const float x0 = u0 * size.X, x1 = u1 * size.X, y0 = v0 * size.Y, y1 = v1 * size.Y;
            _mesh.AddQuad({{x0, y0}, {u0, v0}, top}, {{x1, y0}, {u1, v0}, top}, {{x1, y1}, {u1, v1}, bottom},
                          {{x0, y1}, {u0, v1}, bottom});
        }
    }
}

}  // namespace Maivor::UI
