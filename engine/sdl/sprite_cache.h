#pragma once
// Pictures. A Sprite names a picture file (SVG as a rule); SpriteCache rasterises it at the pixel size it
// is drawn at, once per size (and per character colour), and keeps the texture for the run.
//
// Character colour: an SVG may paint parts of itself in the key colour #FF00FF; a drawing that asks for a
// character colour gets those parts in that colour instead (the cards' characters use this).
#include <cstdint>
#include <optional>
#include <string>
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
    const Texture* Get(const std::string& path, int width, int height, std::optional<Color> characterColor = {},
                       bool grayscale = false);
    std::size_t Count() const { return _textures.size(); }

private:
    struct Key {
        std::string Path;
        int Width, Height;
        std::uint32_t Character;  // RGBA + 1, 0 = none
        bool Gray;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::string>{}(k.Path) ^ (static_cast<std::size_t>(k.Width) * 73856093u) ^
                   (static_cast<std::size_t>(k.Height) * 19349663u) ^ (static_cast<std::size_t>(k.Character) * 83492791u) ^
                   (k.Gray ? 0x9e3779b9u : 0u);
        }
    };
    const std::string* Source(const std::string& path);

    SDL_Renderer* _renderer;
    std::unordered_map<Key, std::unique_ptr<Texture>, KeyHash> _textures;
    std::unordered_map<std::string, std::optional<std::string>> _sources;  // file text, none when unreadable
};

}  // namespace Engine
