#pragma once
// Texture: an owned SDL texture of the current display's renderer.
#include <memory>

struct SDL_Texture;
struct SDL_Surface;
struct SDL_Renderer;

namespace Engine {

class Texture {
  public:
    // Takes ownership of texture (nullptr makes an empty Texture).
    explicit Texture(SDL_Texture* texture);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A texture the renderer can draw into (frame captures), 32-bit ARGB.
    static std::unique_ptr<Texture> CreateTarget(SDL_Renderer* renderer, int width, int height);
    // A texture holding the surface's pixels (the surface is not freed).
    static std::unique_ptr<Texture> FromSurface(SDL_Renderer* renderer, SDL_Surface* surface);

    // A copy of the texture's opaque middle at (OpaqueX, OpaqueY), where one was made (the sprite cache
    // does on the software renderer): copied without blending, it spares most of the blending of the whole.
    const Texture* Opaque() const { return _opaque.get(); }
    int OpaqueX() const { return _opaqueX; }
    int OpaqueY() const { return _opaqueY; }
    void SetOpaque(std::unique_ptr<Texture> part, int x, int y);

    SDL_Texture* Handle() const { return _texture; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    explicit operator bool() const { return _texture != nullptr; }

  private:
    SDL_Texture* _texture;
    int _width = 0;
    int _height = 0;
    std::unique_ptr<Texture> _opaque;
    int _opaqueX = 0;
    int _opaqueY = 0;
};

}  // namespace Engine
