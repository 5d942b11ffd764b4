#pragma once
// RenderCache: draws its object's subtree from a picture of it, rendered into a texture of the drawn size
// when that size changes or after Invalidate(); the subtree's own graphics are not drawn each frame, nor
// laid out. For parts that stay still and cost much to draw (a screen's gradient background: the software
// renderer fills vertex-coloured triangles slowly). A child that changes needs Invalidate() to show it, so
// animated parts do not belong below a cache.
// The subtree must cover the cache's whole rectangle with opaque pixels (a background): the picture is
// then copied, not blended, the fastest drawing there is. (Translucent pixels over nothing would be kept
// with their colour already weighted by their alpha, and so drawn darker than they are.) The cache's
// tint and the canvas groups' alpha apply to the picture as a whole.
// The cached subtree takes no presses; the cache itself does while it is a raycast target. A cache below
// another one is drawn as part of the outer one's picture. The texture is let go while disabled, to the
// display's pool of spare render targets (the next screen's background takes it from there), and made
// and rendered again after the display's render targets were lost (Display::HandleRenderReset).
#include <cstdint>
#include <memory>

#include "engine/sdl/graphic.h"
#include "engine/sdl/texture.h"

namespace Engine {

class RenderCache : public Graphic {
  public:
    // Renders the picture again before the next drawing.
    void Invalidate() { _valid = false; }
    // Caches whose subtrees draw the same picture (every screen's background) share a key: a cache shown
    // after another one with the key was hidden takes over its texture, picture and all, and renders
    // nothing. Null (the default): the picture is this cache's own.
    void SetPictureKey(const void* key) { _pictureKey = key; }
    // The picture held, in pixels (0 × 0 before the first drawing and while disabled).
    int PictureWidth() const { return _texture ? _width : 0; }
    int PictureHeight() const { return _texture ? _height : 0; }
    // The texture holding the picture (null before the first drawing and while disabled).
    const Texture* Picture() const { return _texture.get(); }
    // How many times the picture was rendered.
    int RenderCount() const { return _renders; }

    void Draw(const DrawContext& context) override;

  protected:
    void OnDisable() override;

  private:
    friend class Canvas;
    // Whether a picture of width × height pixels must be rendered; without a texture, first takes over
    // the picture of its key from the display's pool where one is kept.
    bool NeedsRender(int width, int height);
    // Makes the texture ready for a picture of width × height pixels and sets it as the render target;
    // false when it cannot be made.
    bool BeginRender(SDL_Renderer* renderer, int width, int height);
    // A target for a picture of width × height, from the display's pool of spare targets where it can.
    std::unique_ptr<Texture> NewTarget(SDL_Renderer* renderer, int width, int height);

    std::unique_ptr<Texture> _texture;
    const void* _pictureKey = nullptr;
    int _width = 0;
    int _height = 0;
    int _renders = 0;
    std::uint64_t _renderResets = 0;  // the display's count of lost render targets when rendered
    bool _valid = false;
    bool _copying = false;  // the texture's blend mode is "none"
    bool _nested = false;   // inside another cache: part of its picture, draws nothing itself
};

}  // namespace Engine
