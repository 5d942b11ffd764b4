#include "engine/sdl/sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/runtime/log.h"

namespace Engine {
namespace {

std::string HexOf(Color c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.R, c.G, c.B);
    return text;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The key colour may be written in either letter case.
    for (std::size_t i = 0; i + from.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t k = 0; k < from.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(text[i + k])) == from[k];
        if (same) {
            text.replace(i, from.size(), to);
            i += to.size() - 1;
        }
    }
}

void MakeGray(SDL_Surface* surface) {
    if (SDL_LockSurface(surface) != 0) return;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            std::uint8_t r, g, b, a;
            SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
            const auto l = static_cast<std::uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
            row[x] = SDL_MapRGBA(surface->format, l, l, l, a);
        }
    }
    SDL_UnlockSurface(surface);
}

}  // namespace

const std::string* SpriteCache::Source(const std::string& path) {
    auto [it, added] = _sources.try_emplace(path);
    if (added) {
        std::ifstream file(path, std::ios::binary);
        if (file) {
            std::ostringstream text;
            text << file.rdbuf();
            it->second = text.str();
        } else {
            Log::Error("Cannot read picture " + path);
        }
    }
    return it->second ? &*it->second : nullptr;
}

const Texture* SpriteCache::Get(const std::string& path, int width, int height,
                                std::optional<Color> characterColor, bool grayscale) {
    if (width <= 0 || height <= 0 || path.empty()) return nullptr;
    const std::uint32_t character = characterColor ? (static_cast<std::uint32_t>(characterColor->R) << 16 |
                                                      characterColor->G << 8 | characterColor->B) +
                                                         1
                                                   : 0;
    const std::uint64_t key = (static_cast<std::uint64_t>(width & 0xFFFF) << 48) |
                              (static_cast<std::uint64_t>(height & 0xFFFF) << 32) |
                              (static_cast<std::uint64_t>(character) << 1) | (grayscale ? 1u : 0u);
    auto sized = _textures.find(std::string_view(path));
    if (sized == _textures.end()) sized = _textures.try_emplace(path).first;
    if (auto found = sized->second.find(key); found != sized->second.end()) {
        found->second.LastUse = ++_useClock;
        return found->second.Image.get();
    }

    const std::string* source = Source(path);
    if (!source) {
        sized->second[key].LastUse = ++_useClock;  // remembered as missing: logged once
        return nullptr;
    }
    std::string text = *source;
    if (characterColor) ReplaceAll(text, CharacterKeyColor, HexOf(*characterColor));
    SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    const bool svg = path.ends_with(".svg");
    SDL_Surface* loaded = svg ? IMG_LoadSizedSVG_RW(stream, width, height) : IMG_Load_RW(stream, 0);
    SDL_RWclose(stream);
    if (!loaded) {
        Log::Error("Cannot load picture " + path + ": " + IMG_GetError());
        sized->second[key].LastUse = ++_useClock;
        return nullptr;
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return nullptr;
    if (grayscale) MakeGray(surface);
    const std::size_t bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    MakeRoom(bytes);  // releases entries only, so sized stays valid
    Entry& entry = sized->second[key];
    entry.Image = Texture::FromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    entry.LastUse = ++_useClock;
    if (!entry.Image) return nullptr;
    SDL_SetTextureScaleMode(entry.Image->Handle(), SDL_ScaleModeLinear);
    entry.Bytes = bytes;
    _bytes += bytes;
    ++_count;
    return entry.Image.get();
}

void SpriteCache::SetByteLimit(std::size_t bytes) {
    _byteLimit = bytes;
    MakeRoom(0);
}

void SpriteCache::MakeRoom(std::size_t bytes) {
    while (_bytes + bytes > _byteLimit) {
        // The least recently drawn texture, not one of this frame.
        SizedTextures* oldestMap = nullptr;
        SizedTextures::iterator oldest;
        for (auto& [path, sized] : _textures)
            for (auto it = sized.begin(); it != sized.end(); ++it)
                if (it->second.Image && it->second.LastUse < _frameStart &&
                    (!oldestMap || it->second.LastUse < oldest->second.LastUse)) {
                    oldestMap = &sized;
                    oldest = it;
                }
        if (!oldestMap) return;  // all drawn this frame: over the limit until a later frame
        _bytes -= oldest->second.Bytes;
        --_count;
        oldestMap->erase(oldest);
    }
}

}  // namespace Engine
