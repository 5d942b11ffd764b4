#pragma once
// Pictures. A Sprite names a picture file (SVG as a rule); SpriteCache rasterises it at the pixel size it
// is drawn at, once per size (and per character colour and grey), and keeps the textures within a byte
// limit (4 bytes a pixel): when a new one would go over it, the least recently drawn ones are released,
// never one drawn in the current frame (the frame goes over the limit instead, until the next frame).
// A texture from Get() is for drawing in this frame: do not keep the pointer across frames.
//
// Character colour: an SVG may paint parts of itself in the key colour #FF00FF; a drawing that asks for a
// character colour gets those parts in that colour instead (the cards' characters use this).
//
// Drawn copies. The software renderer blends a stretched or tinted texture through SDL's generic pixel
// loop, several times slower than a plain blended copy. There, Drawn() gives the picture already
// stretched (smoothly, as the renderer would) to the size it is drawn at and multiplied by the tint's
// colour, made once per drawn size and tint from the rasterised pixels and kept like the rest; drawing it
// needs neither stretch nor colour modulation. A breathing character goes through a few sizes only, so
// a warm frame makes none. A picture whose size changes every frame (shrinking away, growing in) would
// fill the cache with copies drawn once and push out pictures that are drawn again: Image asks for a
// copy only at a size it was drawn at in its previous frame as well, and draws stretched meanwhile.
// Other renderers stretch and tint for free and get no copies.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/sdl/geometry.h"
#include "engine/sdl/texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {

struct Sprite {
    std::string Path;
    // Natural size in reference units (the SVG's own size when 0).
    float Width = 0;
    float Height = 0;
    // A picture that looks the same at any size (a soft, faint light) may be rasterised once, at this size
    // in reference units (at the canvas's scale), and stretched to each size it is drawn at: its drawings
    // then share one rasterisation instead of making one per size. 0 × 0: rasterised at the drawn size.
    Vector2 RasterSize{0, 0};
};

class SpriteCache {
  public:
    static constexpr const char* CharacterKeyColor = "#ff00ff";

    static constexpr std::size_t DefaultByteLimit = std::size_t{96} << 20;

    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The picture rasterised at width × height pixels; nullptr when it cannot be read (logged once).
    const Texture* Get(const std::string& path, int width, int height,
                       std::optional<Color> characterColor = {}, bool grayscale = false);
    // The picture as Get() rasterises it at width × height, stretched to drawnWidth × drawnHeight and
    // multiplied by tint's colour (its alpha is left to the drawing); nullptr when the picture cannot be
    // read, or when this renderer makes no copies. With make false, only a copy already held is given
    // (nullptr otherwise): a size that lasts one frame (a picture shrinking away) is not worth a copy.
    const Texture* Drawn(const std::string& path, int width, int height, std::optional<Color> characterColor,
                         bool grayscale, int drawnWidth, int drawnHeight, Color tint, bool make = true);
    // Draws the picture as Get() rasterises it at width × height, stretched smoothly to destination's size
    // and multiplied by tint, keeping no copy: for a size that lasts a frame or two (a picture growing in
    // or shrinking away). SDL's own stretched blend makes and frees a surface of the destination's size at
    // every such draw; this stretches into one scratch kept for the purpose, draws it, and flushes the
    // renderer so the next stretch may reuse it. False (nothing drawn) where no copies are made, when the
    // picture cannot be read, or when the destination is larger than MaxStretchedSide a side.
    static constexpr int MaxStretchedSide = 512;
    bool DrawStretched(const std::string& path, int width, int height, std::optional<Color> characterColor,
                       bool grayscale, float x, float y, int drawnWidth, int drawnHeight, Color tint);
    // A tile of solid colour (tint's, without its alpha) and no alpha channel, SolidTileWidth ×
    // SolidTileHeight pixels: the software renderer blends it under an alpha several times faster than it
    // fills a translucent rectangle. Null where no copies are made.
    static constexpr int SolidTileWidth = 512;
    static constexpr int SolidTileHeight = 128;
    const Texture* Solid(Color tint);
    // A few white pixels with blending on, for triangles that have no texture: the software renderer fills
    // a blended untextured triangle through a temporary surface made and freed for every triangle (four
    // allocations each), while it blends a textured one in place, and white times the vertex colour is the
    // vertex colour. Made once; null where no copies are made.
    const Texture* White();
    // Whether Drawn() and Solid() make copies (the software renderer).
    bool MakesDrawnCopies() const { return _makesDrawnCopies; }

    // Rasterised pictures held now, drawn copies held now, and the bytes of both.
    std::size_t Count() const { return _count; }
    std::size_t DrawnCount() const { return _drawnCount; }
    std::size_t Bytes() const { return _bytes; }
    std::size_t ByteLimit() const { return _byteLimit; }
    // Textures made since the cache was opened (pictures and copies): a number that keeps rising in warm
    // frames means the limit is too small for what a screen draws.
    std::size_t MadeCount() const { return _madeCount; }
    // Releases least recently drawn textures (not this frame's) until within the new limit.
    void SetByteLimit(std::size_t bytes);
    // The display calls this before drawing each frame: it marks what counts as "this frame".
    void BeginFrame() { _frameStart = _useClock + 1; }

  private:
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };
    struct SurfaceFree {
        void operator()(SDL_Surface* surface) const;
    };
    struct Entry {
        std::unique_ptr<Texture> Image;  // null when the picture could not be made
        // The rasterised pixels, kept to make drawn copies from (only where copies are made).
        std::unique_ptr<SDL_Surface, SurfaceFree> Pixels;
        std::uint64_t LastUse = 0;
        std::size_t Bytes = 0;
        bool IsCopy = false;
    };
    // Per picture file: the rasterised size, character colour and grey packed into one number, and for a
    // drawn copy its size and tint in another (0 for the rasterised picture itself).
    struct Key {
        std::uint64_t Picture = 0;
        std::uint64_t Drawn = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<std::uint64_t>{}(key.Picture ^ (key.Drawn * 0x9E3779B97F4A7C15ull));
        }
    };
    using SizedTextures = std::unordered_map<Key, Entry, KeyHash>;
    const std::string* Source(const std::string& path);
    SizedTextures& TexturesOf(const std::string& path);
    Entry* Rasterised(const std::string& path, int width, int height, std::optional<Color> characterColor,
                      bool grayscale);
    void Store(Entry& entry, SDL_Surface* surface, bool keepPixels);
    void MakeRoom(std::size_t bytes);

    SDL_Renderer* _renderer;
    std::unordered_map<std::string, SizedTextures, PathHash, std::equal_to<>> _textures;
    bool _makesDrawnCopies = false;
    std::unique_ptr<Texture> _white;
    // DrawStretched's scratch: pixels stretched on the CPU, and the texture they are drawn from; both only
    // grow, so stretching allocates nothing once they fit the largest size drawn.
    std::unique_ptr<SDL_Surface, SurfaceFree> _stretchPixels;
    std::unique_ptr<Texture> _stretchTexture;
    std::size_t _count = 0;
    std::size_t _drawnCount = 0;
    std::size_t _madeCount = 0;
    std::size_t _bytes = 0;
    std::size_t _byteLimit = DefaultByteLimit;
    std::uint64_t _useClock = 0;    // counts look-ups: orders entries by their last use
    std::uint64_t _frameStart = 1;  // the first use count of this frame
    std::unordered_map<std::string, std::optional<std::string>> _sources;  // file text, none when unreadable
};

}  // namespace Engine
