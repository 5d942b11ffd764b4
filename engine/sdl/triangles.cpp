#include "engine/sdl/triangles.h"

#include <SDL.h>

#include <cstddef>

namespace Engine {

static_assert(sizeof(SDL_Vertex) == 20 && offsetof(SDL_Vertex, tex_coord) == 12);

void Triangles::AddTriangle(const TriangleVertex& a, const TriangleVertex& b, const TriangleVertex& c) {
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
}

void Triangles::AddQuad(const TriangleVertex& a, const TriangleVertex& b, const TriangleVertex& c,
                        const TriangleVertex& d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void Triangles::Draw(const DrawContext& context) {
    const Color color = EffectiveColor(context.Alpha);
    if (color.A == 0 || _vertices.size() < 3) return;
    _drawn.resize(_vertices.size());
    for (std::size_t i = 0; i < _vertices.size(); ++i) {
        const TriangleVertex& v = _vertices[i];
        const Vector2 at = context.ToPixels(Vector2{context.Area.X + v.Position.X * context.Scale.X,
                                                    context.Area.Y + v.Position.Y * context.Scale.Y});
        const Color tint = v.Tint * color;
        _drawn[i] = DrawnVertex{at.X, at.Y, tint.R, tint.G, tint.B, tint.A, v.UV.X, v.UV.Y};
    }
    SDL_RenderGeometry(context.Renderer, _texture ? _texture->Handle() : nullptr,
                       reinterpret_cast<const SDL_Vertex*>(_drawn.data()),
                       static_cast<int>(_drawn.size() - _drawn.size() % 3), nullptr, 0);
}

}  // namespace Engine
