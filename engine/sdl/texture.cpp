/*
 * Owns an SDL_Texture, reads its size once on construction and destroys it with the object; the
 * factories switch alpha blending on and return an empty Texture, not a null pointer, when SDL
 * gives none.
 */
#include "engine/sdl/texture.h"

#include <SDL.h>

namespace Engine {

Texture::Texture(SDL_Texture* texture) : _texture(texture) {
    if (_texture) SDL_QueryTexture(_texture, nullptr, nullptr, &_width, &_height);
}

Texture::~Texture() {
    if (_texture) SDL_DestroyTexture(_texture);
}

void Texture::SetOpaque(std::unique_ptr<Texture> part, int x, int y) {
    _opaque = std::move(part);
    _opaqueX = x;
    _opaqueY = y;
    // An empty part is stored but has no handle to set; otherwise blending is turned off, so the
    // part's pixels replace what is beneath.
    if (_opaque && *_opaque) SDL_SetTextureBlendMode(_opaque->Handle(), SDL_BLENDMODE_NONE);
}

std::unique_ptr<Texture> Texture::CreateTarget(SDL_Renderer* renderer, int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::make_unique<Texture>(texture);
}

std::unique_ptr<Texture> Texture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::make_unique<Texture>(texture);
}

}  // namespace Engine
