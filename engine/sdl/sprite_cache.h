#pragma once
// Pictures. A Sprite names a picture file (SVG as a rule); SpriteCache rasterises it at the pixel size it
// is drawn at, once per size (and per character colour), and keeps the texture for the run.
//
// Character colour: an SVG may paint parts of itself in the key colour #FF00FF; a drawing that asks for a
// character colour gets those parts in that colour instead (the cards' characters use this).
#include <cstdint>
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

    explicit SpriteCache(SDL_Renderer* renderer) : _renderer(renderer) {}

    // The picture rasterised at width × height pixels; nullptr when it cannot be read (logged once).
    const Texture* Get(const std::string& path, int width, int height,
                       std::optional<Color> characterColor = {}, bool grayscale = false);
    std::size_t Count() const { return _count; }

  private:
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };
    // Size, character colour and grey packed into one number, per picture file.
    using SizedTextures = std::unordered_map<std::uint64_t, std::unique_ptr<Texture>>;
    const std::string* Source(const std::string& path);

    SDL_Renderer* _renderer;
    std::unordered_map<std::string, SizedTextures, PathHash, std::equal_to<>> _textures;
    std::size_t _count = 0;
    std::unordered_map<std::string, std::optional<std::string>> _sources;  // file text, none when unreadable
};

}  // namespace Engine
