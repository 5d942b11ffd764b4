#include "engine/sdl/render_cache.h"

#include <SDL.h>

#include <cmath>

#include "engine/sdl/display.h"

namespace Engine {

namespace {
std::uint64_t RenderResets() {
    const Display* display = Display::Current();
    return display ? display->RenderResets() : 0;
}
}  // namespace

bool RenderCache::NeedsRender(int width, int height) {
    if (!_texture && _pictureKey) {
        if (Display* display = Display::Current()) {
            _texture = display->RenderTargets().TakePicture(width, height, _pictureKey);
            if (_texture) {
                _width = width;
                _height = height;
                _valid = true;
                _copying = false;
                _renderResets = display->RenderResets();
            }
        }
    }
    return !_valid || !_texture || width != _width || height != _height || _renderResets != RenderResets();
}

void RenderCache::OnDisable() {
    // Handed on to the next cache of the same size (the next screen's background, as a rule), with the
    // picture for a cache of the same key while it is whole.
    if (Display* display = Display::Current(); display && _renderResets == RenderResets()) {
        const bool whole = _valid && _texture && _texture->Width() == _width && _texture->Height() == _height;
        display->RenderTargets().Give(std::move(_texture), whole ? _pictureKey : nullptr);
    }
    _texture.reset();
    _valid = false;
}

std::unique_ptr<Texture> RenderCache::NewTarget(SDL_Renderer* renderer, int width, int height) {
    if (Display* display = Display::Current(); display && display->Renderer() == renderer) {
        // The old texture goes to the pool only while it is not lost with a reset.
        if (_texture && _renderResets == RenderResets()) display->RenderTargets().Give(std::move(_texture));
        _texture.reset();
        return display->RenderTargets().Take(width, height);
    }
    return Texture::CreateTarget(renderer, width, height);
}

bool RenderCache::BeginRender(SDL_Renderer* renderer, int width, int height) {
    // After a reset the old texture may be gone with the device: a new one is made either way.
    const std::uint64_t resets = RenderResets();
    if (!_texture || _texture->Width() != width || _texture->Height() != height || resets != _renderResets) {
        _texture = NewTarget(renderer, width, height);
        _copying = false;
        if (!*_texture) {
            _texture.reset();
            return false;
        }
    }
    if (SDL_SetRenderTarget(renderer, _texture->Handle()) != 0) return false;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    _width = width;
    _height = height;
    _valid = true;
    _renderResets = resets;
    ++_renders;
    return true;
}

void RenderCache::Draw(const DrawContext& context) {
    if (_nested || !_texture) return;
    const Color color = EffectiveColor(context.Alpha);
    if (color.A == 0) return;
    const Rect area = context.ToPixels(context.Area);
    const SDL_FRect destination{std::round(area.X), std::round(area.Y), static_cast<float>(_width),
                                static_cast<float>(_height)};
    // Switched only when it changes: the software renderer chooses its blitter again after each switch.
    const bool copy = color == Color::White();
    if (copy != _copying) {
        SDL_SetTextureBlendMode(_texture->Handle(), copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        _copying = copy;
    }
    SDL_SetTextureColorMod(_texture->Handle(), color.R, color.G, color.B);
    SDL_SetTextureAlphaMod(_texture->Handle(), color.A);
    SDL_RenderCopyF(context.Renderer, _texture->Handle(), nullptr, &destination);
}

}  // namespace Engine
