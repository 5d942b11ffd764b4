#pragma once
// RenderTargetPool: render targets let go by their users, kept for the next user of the same size. A
// window's cached background is a texture the size of the screen, taken while the window is shown and
// let go when it is hidden, and screens change every few seconds: a new texture each time is a block of
// a frame's pixels taken from the allocator and given back again and again, and the holes it leaves
// between smaller, longer-lived blocks make the process's memory grow with the screens shown. A spare
// of the same size serves instead, so a session of any length holds the same few targets.
//
// A spare may keep its picture: given with a picture key, it goes as it is to the next user that asks
// for that key (the next screen's background, the same picture), which then needs to render nothing.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/sdl/texture.h"

struct SDL_Renderer;

namespace Engine {

class RenderTargetPool {
  public:
    // Spares kept at most: one screen's background handed to the next screen, and one more for a window
    // shown beside them.
    static constexpr std::size_t SpareLimit = 2;

    explicit RenderTargetPool(SDL_Renderer* renderer);
    RenderTargetPool(const RenderTargetPool&) = delete;
    RenderTargetPool& operator=(const RenderTargetPool&) = delete;

    // A render target of width × height pixels as Texture::CreateTarget makes it (blending, no colour or
    // alpha modulation, its pixels undefined): a spare of that size when one is kept (one without a
    // picture first), else a new one (empty when the renderer cannot make it).
    std::unique_ptr<Texture> Take(int width, int height);
    // The spare of width × height given with this picture key, set up as Take's, its pixels as they were
    // given; null when none is kept.
    std::unique_ptr<Texture> TakePicture(int width, int height, const void* picture);
    // Keeps the target as a spare, holding the picture named by the key (null: none worth keeping); an
    // older spare of the same size and picture goes. Beyond SpareLimit, the spare kept longest is
    // released. An empty texture is dropped.
    void Give(std::unique_ptr<Texture> target, const void* picture = nullptr);
    // Releases every spare (after the renderer lost its targets, they may be gone with it).
    void Clear() { _spares.clear(); }
    std::size_t SpareCount() const { return _spares.size(); }

  private:
    struct Spare {
        std::unique_ptr<Texture> Target;
        const void* Picture = nullptr;
    };
    std::unique_ptr<Texture> TakeAt(std::vector<Spare>::iterator spare);

    SDL_Renderer* _renderer;
    std::vector<Spare> _spares;  // the one kept longest first
};

}  // namespace Engine
