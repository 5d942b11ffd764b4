#pragma once
// FontLibrary: the fonts found through fontconfig, and a glyph cache: every glyph is rasterised once per
// family and pixel size into a white texture that drawing tints. Warm text draws without touching
// FreeType.
//
// Each family's font file is opened once and set to the pixel size a glyph or the metrics are asked at
// (FreeType keeps one scaler per face): a face with its shaping tables costs about a hundred kilobytes,
// and texts fitted to their boxes ask for many sizes, so a face per size would grow with every new text
// a session shows. Only a glyph not in the cache, or a size not measured before, changes the size.
//
// Two families: the body font (DejaVu Sans, which covers Latin and Cyrillic, or whatever sans-serif font
// the system offers for both) and a rounded display font for titles (Comfortaa). A text asks for the
// display font through FamilyCovering (text_layout.h), which gives the body font instead when the display
// font is missing or lacks a glyph of that text, so no text shows boxes.
//
// The glyph cache keeps within a byte limit (4 bytes a pixel): a new glyph that would go over it releases
// the least recently looked-up glyphs, never one looked up in the current frame. Each release moves
// Generation() on; a text layout keeps Glyph pointers, so it is valid only while the generation it was
// made at is current (Text checks this before it draws).
//
// Each library is one user of SDL_ttf (TTF_Init in its constructor, TTF_Quit in its destructor, paired):
// other libraries and other code may use TTF before, beside and after it.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/sdl/texture.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Renderer;

namespace Engine {

enum class FontFamily : std::uint8_t { Body, Display };
inline constexpr int FontFamilyCount = 2;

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

    // The font file of a family; empty when none was found (body text then draws nothing, and that is
    // logged; display text uses the body font).
    const std::string& FontPath(FontFamily family = FontFamily::Body) const {
        return _fontPaths[static_cast<int>(family)];
    }
    // The family a text in `wanted` is drawn in when its font has no file: the body font.
    FontFamily Available(FontFamily wanted) const {
        return FontPath(wanted).empty() ? FontFamily::Body : wanted;
    }
    // Looks the display family up through fontconfig (a pattern such as "Comfortaa:bold") and uses it from
    // now on; false, and the display font is off, when no installed font has that family.
    bool SetDisplayFamily(const std::string& pattern);
    static constexpr const char* DefaultDisplayFamily = "Comfortaa:bold";

    // Sizes are clamped to [MinimumPixelSize, MaximumPixelSize].
    const FontMetrics& Metrics(int pixelSize, FontFamily family = FontFamily::Body);
    // With withImage false only the advance is wanted (a text measured, not drawn): a glyph not cached yet
    // is kept without its image, and the first look-up that wants the image renders it into the same entry.
    // A fitted text measures itself at many sizes and is drawn at one: only that one is rendered.
    const Glyph& GlyphFor(int pixelSize, char32_t codepoint, FontFamily family = FontFamily::Body,
                          bool withImage = true);
    // Whether the family's font has a glyph of its own for the codepoint (not the "missing" box).
    bool Provides(FontFamily family, char32_t codepoint);
    std::size_t CachedGlyphCount() const { return _glyphs.size(); }

    static constexpr std::size_t DefaultByteLimit = std::size_t{16} << 20;
    std::size_t GlyphBytes() const { return _bytes; }
    std::size_t ByteLimit() const { return _byteLimit; }
    void SetByteLimit(std::size_t bytes);
    std::uint64_t Generation() const { return _generation; }
    // The display calls this before drawing each frame: it marks what counts as "this frame".
    void BeginFrame() { _frameStart = _useClock + 1; }

    // Finds a font file for a fontconfig pattern; empty when none. With familyMustMatch, only a font of
    // the pattern's own family counts (fontconfig otherwise offers its closest substitute).
    static std::string LocateFont(const std::string& pattern, bool familyMustMatch = false);

  private:
    struct OpenFont {
        TTF_Font* Font = nullptr;
        int PixelSize = 0;    // the size the font is set to now
        bool Opened = false;  // opening was tried (a font file that fails is logged once)
    };
    struct CachedGlyph {
        Glyph Shape;
        std::uint64_t LastUse = 0;
        std::size_t Bytes = 0;
        bool Rendered = false;  // its image was made (blanks have none)
    };
    // The family's font set to pixelSize (family and size already resolved); null without a font.
    TTF_Font* FontAt(int pixelSize, FontFamily family);
    void CloseFont(FontFamily family);
    void MakeRoom(std::size_t bytes);
    // Makes the cached glyph's image (looked up in this frame, so kept by MakeRoom).
    void Render(CachedGlyph& cached, TTF_Font* font, char32_t codepoint);

    SDL_Renderer* _renderer;
    bool _holdsTtf = false;  // this library's TTF_Init succeeded; its destructor gives that use back
    std::string _fontPaths[FontFamilyCount];
    OpenFont _fonts[FontFamilyCount];
    std::unordered_map<int, FontMetrics> _metrics;  // by family and pixel size
    std::unordered_map<std::uint64_t, CachedGlyph> _glyphs;
    Glyph _missing;
    std::size_t _bytes = 0;
    std::size_t _byteLimit = DefaultByteLimit;
    std::uint64_t _useClock = 0;    // counts look-ups: orders entries by their last use
    std::uint64_t _frameStart = 1;  // the first use count of this frame
    std::uint64_t _generation = 0;
};

}  // namespace Engine
