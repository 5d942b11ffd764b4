/*
 * Lends out render targets and takes them back through one short list kept in order of age. Give
 * adds at the back and drops from the front; Take and TakePicture search from the front and hand a
 * match out through TakeAt, which removes its entry and resets how the texture is drawn. When
 * nothing fits, Take makes a new texture, while TakePicture returns null.
 */
#include "engine/sdl/render_target_pool.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {

RenderTargetPool::RenderTargetPool(SDL_Renderer* renderer) : _renderer(renderer) {
    // Room for one over the limit, so that giving and taking never allocate.
    _spares.reserve(SpareLimit + 1);
}

std::unique_ptr<Texture> RenderTargetPool::TakeAt(std::vector<Spare>::iterator spare) {
    // Moved out before the erase, which would otherwise destroy the texture along with its entry.
    std::unique_ptr<Texture> target = std::move(spare->Target);
    _spares.erase(spare);
    // As a new target comes: its last user may have drawn it copied or tinted.
    SDL_SetTextureBlendMode(target->Handle(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(target->Handle(), 255, 255, 255);
    SDL_SetTextureAlphaMod(target->Handle(), 255);
    return target;
}

std::unique_ptr<Texture> RenderTargetPool::Take(int width, int height) {
    const auto sized = [width, height](const Spare& spare) {
        return spare.Target->Width() == width && spare.Target->Height() == height;
    };
    // A spare without a picture is preferred so that a kept picture stays available to
    // TakePicture; one is given up only when no other spare has the size.
    auto found = std::find_if(_spares.begin(), _spares.end(),
                              [&sized](const Spare& spare) { return sized(spare) && !spare.Picture; });
    if (found == _spares.end()) found = std::find_if(_spares.begin(), _spares.end(), sized);
    if (found != _spares.end()) return TakeAt(found);
    return Texture::CreateTarget(_renderer, width, height);
}

std::unique_ptr<Texture> RenderTargetPool::TakePicture(int width, int height, const void* picture) {
    // Spares given without a key hold null here too, so a null key would match them and pass off
    // undefined pixels as a picture.
    if (!picture) return nullptr;
    const auto found = std::find_if(_spares.begin(), _spares.end(), [=](const Spare& spare) {
        return spare.Picture == picture && spare.Target->Width() == width && spare.Target->Height() == height;
    });
    return found == _spares.end() ? nullptr : TakeAt(found);
}

void RenderTargetPool::Give(std::unique_ptr<Texture> target, const void* picture) {
    if (!target || !*target) return;
    if (picture) {
        const int width = target->Width(), height = target->Height();
        std::erase_if(_spares, [=](const Spare& spare) {
            return spare.Picture == picture && spare.Target->Width() == width &&
                   spare.Target->Height() == height;
        });
    }
    _spares.push_back({std::move(target), picture});
    // With two spares kept, a third makes the size 3, which the reserved room holds, and the front
    // one goes.
    if (_spares.size() > SpareLimit) _spares.erase(_spares.begin());
}

}  // namespace Engine
