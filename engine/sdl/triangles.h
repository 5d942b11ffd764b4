#pragma once
// Triangles: textured triangles in the element's rectangle (the page flip, the crash effect). Positions
// are in the element's own units from its top left; UV in [0, 1] over the texture. Without a texture
// the triangles are filled with their vertex colours. Triangles larger than the software renderer can fill
// are drawn in pieces, and pieces wholly off the target are left out.
#include <cstdint>
#include <vector>

#include "engine/sdl/graphic.h"
#include "engine/sdl/texture.h"

namespace Engine {

struct TriangleVertex {
    Vector2 Position;
    Vector2 UV;
    Color Tint = Color::White();
};

class Triangles : public Graphic {
  public:
    Triangles() { SetRaycastTarget(false); }
    void SetTexture(const Texture* texture) { _texture = texture; }
    const Texture* GetTexture() const { return _texture; }

    // Three vertices per triangle.
    std::vector<TriangleVertex>& Vertices() { return _vertices; }
    void Clear() { _vertices.clear(); }
    void AddTriangle(const TriangleVertex& a, const TriangleVertex& b, const TriangleVertex& c);
    // Two triangles: top left, top right, bottom right, bottom left.
    void AddQuad(const TriangleVertex& a, const TriangleVertex& b, const TriangleVertex& c,
                 const TriangleVertex& d);

    void Draw(const DrawContext& context) override;

  private:
    const Texture* _texture = nullptr;
    std::vector<TriangleVertex> _vertices;
    // Laid out as SDL_Vertex (checked where it is drawn), kept so drawing allocates nothing once warm.
    struct DrawnVertex {
        float X, Y;
        std::uint8_t R, G, B, A;
        float U, V;
    };
    std::vector<DrawnVertex> _drawn;  // the pieces, in pixels

    static DrawnVertex Midpoint(const DrawnVertex& a, const DrawnVertex& b);
    void AddPieces(const DrawnVertex& a, const DrawnVertex& b, const DrawnVertex& c, float width,
                   float height, int splits);
};

}  // namespace Engine
