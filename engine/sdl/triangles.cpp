#include "engine/sdl/triangles.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/sdl/render_geometry.h"

namespace Engine {

static_assert(sizeof(SDL_Vertex) == 20 && offsetof(SDL_Vertex, tex_coord) == 12);

namespace {

// The software renderer's triangle fill overflows its fixed-point sums on triangles much larger than this
// (it then samples the wrong texels, draws nothing or crashes), so larger ones are drawn in pieces.
constexpr float MaximumPieceSpan = 256;  // pixels, across and down
// Each halving shortens the longest edge; a piece still too large after this many is not drawn.
constexpr int MaximumSplits = 40;

}  // namespace

Triangles::DrawnVertex Triangles::Midpoint(const DrawnVertex& a, const DrawnVertex& b) {
    const auto mean = [](std::uint8_t p, std::uint8_t q) {
        return static_cast<std::uint8_t>((static_cast<int>(p) + static_cast<int>(q) + 1) / 2);
    };
    return DrawnVertex{(a.X + b.X) * 0.5f, (a.Y + b.Y) * 0.5f, mean(a.R, b.R),     mean(a.G, b.G),
                       mean(a.B, b.B),     mean(a.A, b.A),     (a.U + b.U) * 0.5f, (a.V + b.V) * 0.5f};
}

void Triangles::AddPieces(const DrawnVertex& a, const DrawnVertex& b, const DrawnVertex& c, float width,
                          float height, int splits) {
    const float left = std::min({a.X, b.X, c.X}), right = std::max({a.X, b.X, c.X});
    const float top = std::min({a.Y, b.Y, c.Y}), bottom = std::max({a.Y, b.Y, c.Y});
    if (!(right >= 0 && bottom >= 0 && left <= width && top <= height)) return;  // off the target, or NaN
    if (right - left <= MaximumPieceSpan && bottom - top <= MaximumPieceSpan) {
        _drawn.push_back(a);
        _drawn.push_back(b);
        _drawn.push_back(c);
        return;
    }
    if (splits >= MaximumSplits) return;
    // Halves the longest edge: the two halves share the new edge exactly, so the fill rule leaves neither
    // a gap nor a pixel drawn twice along it; colours and texture coordinates are linear, so the halves
    // show what the whole would.
    const auto length = [](const DrawnVertex& p, const DrawnVertex& q) {
        return (p.X - q.X) * (p.X - q.X) + (p.Y - q.Y) * (p.Y - q.Y);
    };
    const float ab = length(a, b), bc = length(b, c), ca = length(c, a);
    if (ab >= bc && ab >= ca) {
        const DrawnVertex m = Midpoint(a, b);
        AddPieces(a, m, c, width, height, splits + 1);
        AddPieces(m, b, c, width, height, splits + 1);
    } else if (bc >= ca) {
        const DrawnVertex m = Midpoint(b, c);
        AddPieces(b, m, a, width, height, splits + 1);
        AddPieces(m, c, a, width, height, splits + 1);
    } else {
        const DrawnVertex m = Midpoint(c, a);
        AddPieces(c, m, b, width, height, splits + 1);
        AddPieces(m, a, b, width, height, splits + 1);
    }
}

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
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(context.Renderer, &width, &height) != 0) return;
    const auto pixel = [&](const TriangleVertex& v) {
        const Vector2 at = context.ToPixels(Vector2{context.Area.X + v.Position.X * context.Scale.X,
                                                    context.Area.Y + v.Position.Y * context.Scale.Y});
        const Color tint = v.Tint * color;
        return DrawnVertex{at.X, at.Y, tint.R, tint.G, tint.B, tint.A, v.UV.X, v.UV.Y};
    };
    // Kept between frames: once it has grown to a frame's pieces, drawing allocates nothing.
    _drawn.clear();
    for (std::size_t i = 0; i + 2 < _vertices.size(); i += 3)
        AddPieces(pixel(_vertices[i]), pixel(_vertices[i + 1]), pixel(_vertices[i + 2]),
                  static_cast<float>(width), static_cast<float>(height), 0);
    if (_drawn.empty()) return;
    RenderGeometry(context.Renderer, _texture, reinterpret_cast<const SDL_Vertex*>(_drawn.data()),
                   static_cast<int>(_drawn.size()), nullptr, 0);
}

}  // namespace Engine
