#pragma once
// FontLibrary: the system font found through fontconfig (DejaVu Sans, which covers Latin and Cyrillic, or
// whatever sans-serif font the system offers for both), opened once per pixel size, and a glyph cache:
// every glyph is rasterised once per pixel size into a white texture that drawing tints. Warm text draws
// without touching FreeType.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/sdl/texture.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Renderer;

namespace Engine {

struct Glyph {
    std::unique_ptr<Texture> Image;  // null for blanks; its top is the line's top (ascent above baseline)
    int Advance = 0;
};

struct FontMetrics {
    int Ascent = 0;
    int Descent = 0;  // positive, below the baseline
    int LineSkip = 0;
};

class FontLibrary {
  public:
    static constexpr int MinimumPixelSize = 4;
    static constexpr int MaximumPixelSize = 512;

    explicit FontLibrary(SDL_Renderer* renderer);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font file in use; empty when no font was found (text then draws nothing, and that is logged).
    const std::string& FontPath() const { return _fontPath; }

    // Sizes are clamped to [MinimumPixelSize, MaximumPixelSize].
    const FontMetrics& Metrics(int pixelSize);
    const Glyph& GlyphFor(int pixelSize, char32_t codepoint);
    std::size_t CachedGlyphCount() const { return _glyphs.size(); }

    // Finds a font file for the family through fontconfig; empty when none.
    static std::string LocateFont(const std::string& family);

  private:
    struct SizedFont {
        TTF_Font* Font = nullptr;
        FontMetrics Metrics;
    };
    SizedFont& FontOf(int pixelSize);

    SDL_Renderer* _renderer;
    std::string _fontPath;
    std::unordered_map<int, SizedFont> _fonts;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
    Glyph _missing;
};

}  // namespace Engine
