#pragma once
// Pictures. A Sprite names a picture file (SVG as a rule); SpriteCache rasterises it at the pixel size it
// is drawn at, once per size (and per character colour and grey), and keeps the textures within a byte
// limit (4 bytes a pixel): when a new one would go over it, the least recently drawn ones are released,
// never one drawn in the current frame (the frame goes over the limit instead, until the next frame).
// A texture from Get() is for drawing in this frame: do not keep the pointer across frames.
//
// Character colour: an SVG may paint parts of itself in the key colour #FF00FF; a drawing that asks for a
// character colour gets those parts in that colour instead (the cards' characters use this).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/sdl/geometry.h"
#include "engine/sdl/texture.h"

struct SDL_Renderer;

namespace Engine {

struct Sprite {
    std::string Path;
    // Natural size in reference units (the SVG's own size when 0).
    float Width = 0;
    float Height = 0;
};

class SpriteCache {
  public:
    static constexpr const char* CharacterKeyColor = "#ff00ff";

    static constexpr std::size_t DefaultByteLimit = std::size_t{96} << 20;

    explicit SpriteCache(SDL_Renderer* renderer) : _renderer(renderer) {}

    // The picture rasterised at width × height pixels; nullptr when it cannot be read (logged once).
    const Texture* Get(const std::string& path, int width, int height,
                       std::optional<Color> characterColor = {}, bool grayscale = false);
    // Textures held now, and their bytes.
    std::size_t Count() const { return _count; }
    std::size_t Bytes() const { return _bytes; }
    std::size_t ByteLimit() const { return _byteLimit; }
    // Releases least recently drawn textures (not this frame's) until within the new limit.
    void SetByteLimit(std::size_t bytes);
    // The display calls this before drawing each frame: it marks what counts as "this frame".
    void BeginFrame() { _frameStart = _useClock + 1; }

  private:
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };
    struct Entry {
        std::unique_ptr<Texture> Image;  // null when the picture could not be made
        std::uint64_t LastUse = 0;
        std::size_t Bytes = 0;
    };
    // Size, character colour and grey packed into one number, per picture file.
    using SizedTextures = std::unordered_map<std::uint64_t, Entry>;
    const std::string* Source(const std::string& path);
    void MakeRoom(std::size_t bytes);

    SDL_Renderer* _renderer;
    std::unordered_map<std::string, SizedTextures, PathHash, std::equal_to<>> _textures;
    std::size_t _count = 0;
    std::size_t _bytes = 0;
    std::size_t _byteLimit = DefaultByteLimit;
    std::uint64_t _useClock = 0;    // counts look-ups: orders entries by their last use
    std::uint64_t _frameStart = 1;  // the first use count of this frame
    std::unordered_map<std::string, std::optional<std::string>> _sources;  // file text, none when unreadable
};

}  // namespace Engine
