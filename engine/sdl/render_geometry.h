#pragma once
// Triangles drawn through SDL_RenderGeometry. The software renderer fills a blended untextured triangle
// through a temporary surface that it makes and frees for that triangle (four allocations a triangle,
// every frame), and blends a textured one in place; so there, untextured triangles are drawn with the
// display's white texture, which the vertex colours tint to the same colours (their texture coordinates
// are not used).
struct SDL_Renderer;
struct SDL_Vertex;

namespace Engine {

class Texture;

// As SDL_RenderGeometry; texture may be null. indices may be null (then every three vertices are one
// triangle).
void RenderGeometry(SDL_Renderer* renderer, const Texture* texture, const SDL_Vertex* vertices, int count,
                    const int* indices, int indexCount);

}  // namespace Engine
