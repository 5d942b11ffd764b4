/*
 * Turns picture files into textures of a given pixel size and keeps them in a map from path to
 * size key. A request goes through Rasterised, which fetches the file's bytes from Source,
 * recolours them, decodes them to ARGB8888, makes room and hands the surface to Store. On the
 * software renderer the decoded pixels stay beside the texture, and Drawn and DrawStretched
 * resample those instead of decoding again. Look-ups and stores stamp entries from one rising
 * clock, and MakeRoom releases only stamps older than the frame's start, so nothing can be
 * released before BeginFrame has first moved that mark.
 */
#include "engine/sdl/sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/runtime/log.h"

namespace Engine {
namespace {
constexpr int WhiteSize = 4;

std::string HexOf(Color c) {
    // Exactly "#", six digits and the closing zero: red 255, green 128, blue 0 gives "#ff8000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.R, c.G, c.B);
    return text;
}

// Only the text is lowered before comparing, so from must itself be in lower case.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The key colour may be written in either letter case.
    for (std::size_t i = 0; i + from.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t k = 0; k < from.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(text[i + k])) == from[k];
        if (same) {
            text.replace(i, from.size(), to);
            // Steps over what was just written, so a replacement that equals the key colour is not
            // matched again.
            i += to.size() - 1;
        }
    }
}

// Rewrites the surface in place and leaves alpha alone. Pixels are read as 32-bit words, so the
// surface must already be converted; if it cannot be locked the picture stays in colour.
void MakeGray(SDL_Surface* surface) {
    if (SDL_LockSurface(surface) != 0) return;
    for (int y = 0; y < surface->h; ++y) {
        // The pitch counts bytes and may exceed four times the width, so the row is found on a
        // byte pointer before the cast.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            std::uint8_t r, g, b, a;
            SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
            // The weights add up to 256, so the shift by 8 keeps white at 255; pure red gives 255
            // * 77 >> 8 = 76.
            const auto l = static_cast<std::uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
            row[x] = SDL_MapRGBA(surface->format, l, l, l, a);
        }
    }
    SDL_UnlockSurface(surface);
}

// The largest opaque rectangle through the middle of the picture, found from its middle row outwards;
// false when it is too small to be worth a texture of its own.
bool OpaqueMiddle(SDL_Surface* surface, SDL_Rect& middle) {
    const int w = surface->w, h = surface->h;
    // The lock is tried last, so an early return for a small picture never leaves the surface
    // locked.
    if (w < 16 || h < 16 || SDL_LockSurface(surface) != 0) return false;
    const auto row = [surface](int y) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                      y * surface->pitch);
    };
    // Reads alpha from the top byte, as in ARGB8888. A surface without an alpha channel, such as
    // the tiles of Solid, has 0 there and so never counts as opaque.
    const auto opaque = [](std::uint32_t pixel) { return (pixel >> 24) == 0xFF; };
    const std::uint32_t* centre = row(h / 2);
    // The span is half open, from left up to but not including right. It starts empty and stays so
    // when the centre pixel is not opaque; the zero width then fails the area test at the end.
    int left = w / 2, right = w / 2;
    if (opaque(centre[left])) {
        while (left > 0 && opaque(centre[left - 1])) --left;
        while (right < w && opaque(centre[right])) ++right;
    }
    // The width is fixed by the middle row, and a further row is taken only if it is opaque across
    // that whole width.
    const auto spanOpaque = [&](int y) {
        const std::uint32_t* pixels = row(y);
        for (int x = left; x < right; ++x)
            if (!opaque(pixels[x])) return false;
        return true;
    };
    int top = h / 2, bottom = h / 2 + 1;
    if (right > left) {
        while (top > 0 && spanOpaque(top - 1)) --top;
        while (bottom < h && spanOpaque(bottom)) ++bottom;
    }
    SDL_UnlockSurface(surface);
    middle = {left, top, right - left, bottom - top};
    // Accepts a rectangle covering at least half the picture: in 100 × 100, 70 × 72 passes (10080
    // against 10000) and 70 × 71 does not (9940). The rectangle is filled in either way, so
    // callers must look at the result first.
    return middle.w * middle.h * 2 >= w * h;
}

// The rasterised size, character colour and grey in one number.
std::uint64_t PictureKey(int width, int height, std::optional<Color> characterColor, bool grayscale) {
    // One is added so that black, which packs to 0, differs from no character colour at all.
    const std::uint32_t character = characterColor ? (static_cast<std::uint32_t>(characterColor->R) << 16 |
                                                      characterColor->G << 8 | characterColor->B) +
                                                         1
                                                   : 0;
    // Width takes the top 16 bits, height the next 16, the character colour bits 1 to 25 and grey
    // bit 0. A grey 64 × 32 picture without character colour gives 0x0040002000000001.
    return (static_cast<std::uint64_t>(width & 0xFFFF) << 48) |
           (static_cast<std::uint64_t>(height & 0xFFFF) << 32) |
           (static_cast<std::uint64_t>(character) << 1) | (grayscale ? 1u : 0u);
}

// Multiplies each colour channel by the tint's, rounding down: the renderer's own colour modulation.
void Multiply(SDL_Surface* surface, Color tint) {
    if (SDL_LockSurface(surface) != 0) return;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const std::uint32_t p = row[x];
            // A channel of 200 under a tint of 128 becomes 200 * 128 / 255 = 100, and a tint of
            // 255 changes nothing. The tint's alpha plays no part here.
            const std::uint32_t r = ((p >> 16) & 0xFF) * tint.R / 255, g = ((p >> 8) & 0xFF) * tint.G / 255,
                                b = (p & 0xFF) * tint.B / 255;
            row[x] = (p & 0xFF000000u) | r << 16 | g << 8 | b;
        }
    }
    SDL_UnlockSurface(surface);
}

}  // namespace

// Reads each file at most once. A failed read leaves the optional empty, so later calls return
// null without touching the disk or logging again. Texts are not counted in the byte total and are
// never dropped, so the pointer stays good as long as the cache.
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

SpriteCache::SpriteCache(SDL_Renderer* renderer) : _renderer(renderer) {
    SDL_RendererInfo info{};
    // A null renderer, or one whose info cannot be read, counts as one that makes no copies;
    // Drawn, DrawStretched, Solid and White then refuse at once.
    _makesDrawnCopies =
        renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SpriteCache::~SpriteCache() = default;

void SpriteCache::SurfaceFree::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

// Looks up before inserting, so the path is copied only the first time. The returned reference
// survives later insertions, because the map does not move its elements, and MakeRoom, because
// that erases entries inside the inner maps but never an inner map.
SpriteCache::SizedTextures& SpriteCache::TexturesOf(const std::string& path) {
    auto sized = _textures.find(std::string_view(path));
    if (sized == _textures.end()) sized = _textures.try_emplace(path).first;
    return sized->second;
}

// Takes over the surface on every path: it is either freed here or kept in the entry. The caller
// sets IsCopy beforehand, since that picks the counter raised at the end.
void SpriteCache::Store(Entry& entry, SDL_Surface* surface, bool keepPixels) {
    entry.Image = Texture::FromSurface(_renderer, surface);
    entry.LastUse = ++_useClock;
    // The entry stays in the map without an image, with no bytes and uncounted, so the next
    // look-up finds the failure instead of trying again.
    if (!entry.Image) {
        SDL_FreeSurface(surface);
        return;
    }
    SDL_SetTextureScaleMode(entry.Image->Handle(), SDL_ScaleModeLinear);
    const std::size_t surfaceBytes =
        static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    std::size_t pixels = surfaceBytes;
    if (SDL_Rect middle; _makesDrawnCopies && OpaqueMiddle(surface, middle)) {
        // In the picture's own format, so copying it is a plain copy of rows.
        if (SDL_Surface* part =
                SDL_CreateRGBSurfaceWithFormat(0, middle.w, middle.h, 32, SDL_PIXELFORMAT_ARGB8888)) {
            // Blending is off for this copy so pixels go over as they stand. The old mode is put
            // back because the surface may live on in Pixels.
            SDL_BlendMode mode;
            SDL_GetSurfaceBlendMode(surface, &mode);
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(surface, &middle, part, nullptr);
            SDL_SetSurfaceBlendMode(surface, mode);
            entry.Image->SetOpaque(Texture::FromSurface(_renderer, part), middle.x, middle.y);
            SDL_FreeSurface(part);
            pixels += static_cast<std::size_t>(middle.w) * static_cast<std::size_t>(middle.h) * 4;
        }
    }
    if (keepPixels)
        entry.Pixels.reset(surface);
    else
        SDL_FreeSurface(surface);
    // Counts everything the entry holds: the texture, the opaque middle and the kept pixels. A
    // fully opaque 100 × 100 picture with its pixels kept costs 3 * 40000 = 120000 bytes.
    entry.Bytes = keepPixels ? pixels + surfaceBytes : pixels;
    _bytes += entry.Bytes;
    ++(entry.IsCopy ? _drawnCount : _count);
    ++_madeCount;
}

// Finds or makes the entry for one size, colour and grey. The entry may have a null Image if an
// earlier try failed, so callers check that too. Its fresh stamp protects it from MakeRoom until
// the next BeginFrame.
SpriteCache::Entry* SpriteCache::Rasterised(const std::string& path, int width, int height,
                                            std::optional<Color> characterColor, bool grayscale) {
    if (width <= 0 || height <= 0 || path.empty()) return nullptr;
    const Key key{PictureKey(width, height, characterColor, grayscale)};
    SizedTextures& sized = TexturesOf(path);
    if (auto found = sized.find(key); found != sized.end()) {
        found->second.LastUse = ++_useClock;
        return &found->second;
    }

    const std::string* source = Source(path);
    if (!source) {
        sized[key].LastUse = ++_useClock;  // remembered as missing: logged once
        return nullptr;
    }
    // Works on a copy, because the stored text must keep its key colour for the next character
    // colour asked for.
    std::string text = *source;
    if (characterColor) ReplaceAll(text, CharacterKeyColor, HexOf(*characterColor));
    // The stream reads straight from the string's memory, so the string must outlive it.
    SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    const bool svg = path.ends_with(".svg");
    // Only SVG is rasterised at the requested size. Other formats come at their own size, which is
    // why the code below measures the surface and not the arguments.
    SDL_Surface* loaded = svg ? IMG_LoadSizedSVG_RW(stream, width, height) : IMG_Load_RW(stream, 0);
    SDL_RWclose(stream);
    if (!loaded) {
        Log::Error("Cannot load picture " + path + ": " + IMG_GetError());
        // Leaves an empty entry under this key, so the same request fails quietly from now on;
        // another size of the same file is tried and logged separately.
        sized[key].LastUse = ++_useClock;
        return nullptr;
    }
    // The pixel loops and the stretching rely on this one format, whatever the file held.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return nullptr;
    if (grayscale) MakeGray(surface);
    const std::size_t pixels =
        static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    // Doubled where copies are made, as the pixels are kept in memory next to the texture.
    MakeRoom(_makesDrawnCopies ? 2 * pixels : pixels);  // releases entries only, so sized stays valid
    Entry& entry = sized[key];
    Store(entry, surface, _makesDrawnCopies);
    return &entry;
}

const Texture* SpriteCache::Get(const std::string& path, int width, int height,
                                std::optional<Color> characterColor, bool grayscale) {
    const Entry* entry = Rasterised(path, width, height, characterColor, grayscale);
    return entry ? entry->Image.get() : nullptr;
}

const Texture* SpriteCache::Drawn(const std::string& path, int width, int height,
                                  std::optional<Color> characterColor, bool grayscale, int drawnWidth,
                                  int drawnHeight, Color tint, bool make) {
    // Each drawn side has 16 bits in the key, so larger sizes are refused rather than cut down to
    // another size's key.
    if (!_makesDrawnCopies || drawnWidth <= 0 || drawnHeight <= 0 || drawnWidth > 0xFFFF ||
        drawnHeight > 0xFFFF)
        return nullptr;
    const std::uint32_t rgb = static_cast<std::uint32_t>(tint.R) << 16 | tint.G << 8 | tint.B;
    // Drawn at 100 × 50 with a white tint, the second number is 0x0064003201000000. The tint's
    // alpha is left out, so a picture that fades keeps using one copy.
    const Key key{PictureKey(width, height, characterColor, grayscale),
                  (static_cast<std::uint64_t>(drawnWidth) << 48) |
                      (static_cast<std::uint64_t>(drawnHeight) << 32) |
                      (static_cast<std::uint64_t>(rgb) + 1)};
    SizedTextures& sized = TexturesOf(path);
    // A hit stamps only the copy. The rasterised picture can therefore age and be released while
    // its copies live on, and is made again when a new copy needs it.
    if (auto found = sized.find(key); found != sized.end()) {
        found->second.LastUse = ++_useClock;
        return found->second.Image.get();
    }
    if (!make) return nullptr;
    Entry* picture = Rasterised(path, width, height, characterColor, grayscale);
    if (!picture || !picture->Pixels) return nullptr;
    SDL_Surface* pixels = picture->Pixels.get();
    // Neither stretch nor tint is needed, so the picture's own texture serves and no second one is
    // held.
    if (drawnWidth == pixels->w && drawnHeight == pixels->h && rgb == 0xFFFFFF) return picture->Image.get();
    SDL_Surface* copy =
        SDL_CreateRGBSurfaceWithFormat(0, drawnWidth, drawnHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!copy) return nullptr;
    if (drawnWidth == pixels->w && drawnHeight == pixels->h) {
        // With blending on, colours would be multiplied by their alpha over the blank copy:
        // half-transparent white would turn grey.
        SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(pixels, nullptr, copy, nullptr);
    } else if (SDL_SoftStretchLinear(pixels, nullptr, copy, nullptr) != 0) {
        SDL_FreeSurface(copy);
        return nullptr;
    }
    if (rgb != 0xFFFFFF) Multiply(copy, tint);
    MakeRoom(static_cast<std::size_t>(drawnWidth) * static_cast<std::size_t>(drawnHeight) * 4);
    Entry& entry = sized[key];
    // Set before Store, which would otherwise count the copy as a rasterised picture.
    entry.IsCopy = true;
    Store(entry, copy, false);
    return entry.Image.get();
}

bool SpriteCache::DrawStretched(const std::string& path, int width, int height,
                                std::optional<Color> characterColor, bool grayscale, float x, float y,
                                int drawnWidth, int drawnHeight, Color tint) {
    if (!_makesDrawnCopies || drawnWidth <= 0 || drawnHeight <= 0 || drawnWidth > MaxStretchedSide ||
        drawnHeight > MaxStretchedSide)
        return false;
    Entry* picture = Rasterised(path, width, height, characterColor, grayscale);
    if (!picture || !picture->Pixels) return false;
    // Each side grows on its own: a 200 × 50 scratch asked for 100 × 80 becomes 200 × 80. Surface
    // and texture are remade together so one area fits both.
    if (!_stretchPixels || _stretchPixels->w < drawnWidth || _stretchPixels->h < drawnHeight) {
        const int scratchWidth = std::max(drawnWidth, _stretchPixels ? _stretchPixels->w : 0);
        const int scratchHeight = std::max(drawnHeight, _stretchPixels ? _stretchPixels->h : 0);
        _stretchTexture.reset();
        _stretchPixels.reset(
            SDL_CreateRGBSurfaceWithFormat(0, scratchWidth, scratchHeight, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!_stretchPixels) return false;
        _stretchTexture = std::make_unique<Texture>(SDL_CreateTexture(
            _renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, scratchWidth, scratchHeight));
        if (!*_stretchTexture) {
            // Both are dropped, so the next call sees no scratch and starts afresh instead of
            // using pixels without a texture.
            _stretchTexture.reset();
            _stretchPixels.reset();
            return false;
        }
        SDL_SetTextureBlendMode(_stretchTexture->Handle(), SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect area{0, 0, drawnWidth, drawnHeight};
    SDL_Surface* scratch = _stretchPixels.get();
    // Only the top left area is filled and uploaded; the scratch's own pitch is passed because its
    // rows may be longer than the area.
    if (SDL_SoftStretchLinear(picture->Pixels.get(), nullptr, scratch, &area) != 0 ||
        SDL_UpdateTexture(_stretchTexture->Handle(), &area, scratch->pixels, scratch->pitch) != 0)
        return false;
    // Set at every draw, since one texture serves pictures of different tints.
    SDL_SetTextureColorMod(_stretchTexture->Handle(), tint.R, tint.G, tint.B);
    SDL_SetTextureAlphaMod(_stretchTexture->Handle(), tint.A);
    const SDL_FRect at{x, y, static_cast<float>(drawnWidth), static_cast<float>(drawnHeight)};
    SDL_RenderCopyF(_renderer, _stretchTexture->Handle(), &area, &at);
    // Carries out the queued draw while the texture still holds this picture's pixels.
    SDL_RenderFlush(_renderer);
    return true;
}

// Held outside the path map, so it is neither counted in the bytes nor released by MakeRoom. After
// a failure nothing is kept, and the next call tries again.
const Texture* SpriteCache::White() {
    if (!_makesDrawnCopies) return nullptr;
    if (!_white) {
        SDL_Surface* pixels =
            SDL_CreateRGBSurfaceWithFormat(0, WhiteSize, WhiteSize, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!pixels) return nullptr;
        SDL_FillRect(pixels, nullptr, 0xFFFFFFFF);
        _white = Texture::FromSurface(_renderer, pixels);
        SDL_FreeSurface(pixels);
        if (!_white || !*_white) {
            _white.reset();
            return nullptr;
        }
        SDL_SetTextureBlendMode(_white->Handle(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(_white->Handle(), SDL_ScaleModeNearest);
    }
    return _white.get();
}

const Texture* SpriteCache::Solid(Color tint) {
    if (!_makesDrawnCopies) return nullptr;
    // Kept with the pictures, under a name no picture file has.
    static const std::string SolidTiles = "\x01solid";
    // The picture half is 0 because the tile has no source size; black gets 1 in the other half.
    const Key key{0, (static_cast<std::uint64_t>(tint.R) << 16 | tint.G << 8 | tint.B) + 1};
    SizedTextures& sized = TexturesOf(SolidTiles);
    if (auto found = sized.find(key); found != sized.end()) {
        found->second.LastUse = ++_useClock;
        return found->second.Image.get();
    }
    SDL_Surface* tile =
        SDL_CreateRGBSurfaceWithFormat(0, SolidTileWidth, SolidTileHeight, 32, SDL_PIXELFORMAT_RGB888);
    if (!tile) return nullptr;
    SDL_FillRect(tile, nullptr, SDL_MapRGB(tile->format, tint.R, tint.G, tint.B));
    // A tile takes 512 * 128 * 4 = 262144 bytes and ages like any picture.
    MakeRoom(static_cast<std::size_t>(SolidTileWidth) * SolidTileHeight * 4);
    Entry& entry = sized[key];
    entry.IsCopy = true;
    Store(entry, tile, false);
    return entry.Image.get();
}

void SpriteCache::SetByteLimit(std::size_t bytes) {
    _byteLimit = bytes;
    MakeRoom(0);
}

// Releases one entry per round, searching all paths each time. With a limit of 100, 90 held and 30
// asked for, two entries of 15 must go: the first leaves 105 to hold, the second 90. Entries
// without an image are passed over, since they hold no bytes and their loss would bring the failed
// load back.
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
        // The totals are corrected first, because erasing destroys the entry they are read from.
        _bytes -= oldest->second.Bytes;
        --(oldest->second.IsCopy ? _drawnCount : _count);
        oldestMap->erase(oldest);
    }
}

}  // namespace Engine
