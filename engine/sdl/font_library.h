#pragma once
// FontLibrary: the system font found through fontconfig (DejaVu Sans, which covers Latin and Cyrillic, or
// whatever sans-serif font the system offers for both), opened once per pixel size, and a glyph cache:
// every glyph is rasterised once per pixel size into a white texture that drawing tints. Warm text draws
// without touching FreeType.
//
// The glyph cache keeps within a byte limit (4 bytes a pixel): a new glyph that would go over it releases
// the least recently looked-up glyphs, never one looked up in the current frame. Each release moves
// Generation() on; a text layout keeps Glyph pointers, so it is valid only while the generation it was
// made at is current (Text checks this before it draws).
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

    static constexpr std::size_t DefaultByteLimit = std::size_t{16} << 20;
    std::size_t GlyphBytes() const { return _bytes; }
    std::size_t ByteLimit() const { return _byteLimit; }
    void SetByteLimit(std::size_t bytes);
    std::uint64_t Generation() const { return _generation; }
    // The display calls this before drawing each frame: it marks what counts as "this frame".
    void BeginFrame() { _frameStart = _useClock + 1; }

    // Finds a font file for the family through fontconfig; empty when none.
    static std::string LocateFont(const std::string& family);

  private:
    struct SizedFont {
        TTF_Font* Font = nullptr;
        FontMetrics Metrics;
    };
    struct CachedGlyph {
        Glyph Shape;
        std::uint64_t LastUse = 0;
        std::size_t Bytes = 0;
    };
    SizedFont& FontOf(int pixelSize);
    void MakeRoom(std::size_t bytes);

    SDL_Renderer* _renderer;
    std::string _fontPath;
    std::unordered_map<int, SizedFont> _fonts;
    std::unordered_map<std::uint64_t, CachedGlyph> _glyphs;
    Glyph _missing;
    std::size_t _bytes = 0;
    std::size_t _byteLimit = DefaultByteLimit;
    std::uint64_t _useClock = 0;    // counts look-ups: orders entries by their last use
    std::uint64_t _frameStart = 1;  // the first use count of this frame
    std::uint64_t _generation = 0;
};

}  // namespace Engine
