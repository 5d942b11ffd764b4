#include "engine/sdl/render_geometry.h"

#include <SDL.h>

#include <vector>

#include "engine/sdl/display.h"
#include "engine/sdl/sprite_cache.h"
#include "engine/sdl/texture.h"

namespace Engine {

void RenderGeometry(SDL_Renderer* renderer, const Texture* texture, const SDL_Vertex* vertices, int count,
                    const int* indices, int indexCount) {
    if (!texture && count > 0) {
        Display* display = Display::Current();
        const Texture* white =
            display && display->Renderer() == renderer ? display->Sprites().White() : nullptr;
        if (white) {
            // Every vertex samples the middle of the white texture. Given their own coordinates, two
            // triangles that make an upright rectangle would be drawn by SDL as a copy of the texture,
            // flipped ones through a temporary surface.
            static std::vector<SDL_Vertex> flat;  // drawing runs on one thread; kept so it stops growing
            flat.assign(vertices, vertices + count);
            for (SDL_Vertex& vertex : flat) vertex.tex_coord = {0.5f, 0.5f};
            SDL_RenderGeometry(renderer, white->Handle(), flat.data(), count, indices, indexCount);
            return;
        }
    }
    SDL_RenderGeometry(renderer, texture ? texture->Handle() : nullptr, vertices, count, indices, indexCount);
}

}  // namespace Engine
