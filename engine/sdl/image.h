#pragma once
// Image: a picture (a Sprite rasterised at the drawn size, or a texture such as a frame capture) or, with
// neither, a plain rectangle in its tint. Fill shows part of it, by FillAmount in [0, 1]: horizontal (from
// the left; reversed from the right), vertical (from the bottom; reversed from the top) or radial
// (clockwise from the top).
#include "engine/sdl/graphic.h"
#include "engine/sdl/sprite_cache.h"
#include "engine/sdl/texture.h"

namespace Engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    const Sprite* GetSprite() const { return _sprite; }
    // The sprite is not owned; it must outlive the image (sprites are configuration).
    void SetSprite(const Sprite* sprite) { _sprite = sprite; }
    // Shows a texture instead of the sprite (not owned); nullptr goes back to the sprite.
    void SetTexture(const Texture* texture) { _texture = texture; }
    const Texture* GetTexture() const { return _texture; }

    FillMethod Fill() const { return _fill; }
    void SetFill(FillMethod method, bool reversed = false) {
        _fill = method;
        _fillReversed = reversed;
    }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = amount < 0 ? 0 : amount > 1 ? 1 : amount; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on) { _preserveAspect = on; }

    void Draw(const DrawContext& context) override;

  private:
    // How a sprite's texture was rasterised, so the sprite cache can give a copy drawn at another size.
    struct Rasterised {
        SpriteCache* Cache = nullptr;
        int Width = 0;
        int Height = 0;
        bool Gray = false;
    };
    void DrawLayer(const DrawContext& context, const Texture* texture, Color color,
                   const Rasterised* rasterised = nullptr);

    const Sprite* _sprite = nullptr;
    const Texture* _texture = nullptr;
    FillMethod _fill = FillMethod::None;
    bool _fillReversed = false;
    float _fillAmount = 1;
    bool _preserveAspect = false;
    // The whole picture's drawn size in pixels, this frame and the frame it was drawn before: a drawn
    // copy is made only at a size that holds for two drawings.
    int _drawnWidth = 0;
    int _drawnHeight = 0;
    int _previousDrawnWidth = 0;
    int _previousDrawnHeight = 0;
};

}  // namespace Engine
