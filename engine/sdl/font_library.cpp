/*
 * Finds font files through fontconfig, opens one SDL_ttf font per family, and caches metrics and
 * glyph textures by family and size. GlyphFor is the main path: on a miss FontAt sets the font to
 * the size, MakeRoom releases old entries and Render makes the image. _bytes is the sum of the
 * entries' Bytes, so code that adds, changes or erases an entry adjusts both. Erasing glyphs moves
 * _generation on, which tells holders of Glyph pointers that these may be gone. BeginFrame has to
 * run before a frame's look-ups, or MakeRoom cannot tell current glyphs from old ones.
 */
#include "engine/sdl/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/runtime/log.h"

namespace Engine {

namespace {

// A font can list several family names, so each is compared, ignoring case, until fontconfig has
// no more.
bool HasFamily(FcPattern* font, const FcChar8* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (name && FcStrCmpIgnoreCase(name, family) == 0) return true;
    return false;
}

// Gives each family its own run of 513 keys: Body at 32 is 32, Display at 32 is 513 + 32 = 545.
// SetDisplayFamily relies on Display being the last family when it drops all keys from 513 up.
int FontKey(FontFamily family, int pixelSize) {
    return static_cast<int>(family) * (FontLibrary::MaximumPixelSize + 1) + pixelSize;
}

// The codepoint fills the low 32 bits, the size the next 16 (512 at most, so it fits) and the
// family the bits above. Display at size 32 with 'A' is 0x0001002000000041; shifting right by 48
// gives the family back.
std::uint64_t GlyphKey(FontFamily family, int pixelSize, char32_t codepoint) {
    return (static_cast<std::uint64_t>(family) << 48) | (static_cast<std::uint64_t>(pixelSize) << 32) |
           codepoint;
}

}  // namespace

std::string FontLibrary::LocateFont(const std::string& pattern, bool familyMustMatch) {
    std::string path;
    // A private configuration, released when done, so that nothing of fontconfig stays behind.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return path;
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!query) {
        FcConfigDestroy(config);
        return path;
    }
    // The family is copied now because the substitutions below add other families to the query,
    // and the check on the match needs the one asked for.
    FcChar8* asked = nullptr;
    std::string family;
    if (FcPatternGetString(query, FC_FAMILY, 0, &asked) == FcResultMatch && asked)
        family = reinterpret_cast<const char*>(asked);
    // Both scripts must be covered: a Latin-only match would show boxes for Cyrillic texts.
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>("en"));
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>("ru"));
    FcPatternAddLangSet(query, FC_LANG, languages);
    FcConfigSubstitute(config, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, query, &result)) {
        FcChar8* file = nullptr;
        const bool wanted =
            !familyMustMatch || HasFamily(match, reinterpret_cast<const FcChar8*>(family.c_str()));
        // The file name belongs to the match, so it is copied into path before the match is
        // destroyed.
        if (wanted && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcLangSetDestroy(languages);
    FcPatternDestroy(query);
    FcConfigDestroy(config);
    return path;
}

FontLibrary::FontLibrary(SDL_Renderer* renderer) : _renderer(renderer) {
    // SDL_ttf counts its users: this library holds one use from here to its destructor, whoever else
    // started TTF before it or keeps using it after.
    if (TTF_Init() != 0) {
        // The font paths stay empty after this return, so look-ups give empty metrics and the
        // missing glyph, and the destructor leaves TTF alone.
        Log::Error(std::string("Text rendering is not available: ") + TTF_GetError());
        return;
    }
    _holdsTtf = true;
    static std::string located;  // fontconfig's search reads the whole font list: once per run
    if (located.empty()) located = LocateFont("DejaVu Sans");
    if (located.empty()) located = LocateFont("sans-serif");
    _fontPaths[static_cast<int>(FontFamily::Body)] = located;
    if (located.empty()) Log::Error("No system font covering Latin and Cyrillic was found");
    SetDisplayFamily(DefaultDisplayFamily);
}

bool FontLibrary::SetDisplayFamily(const std::string& pattern) {
    // Looked up once per pattern and run, for the same reason as the body font.
    static std::unordered_map<std::string, std::string> located;
    // A failed search is remembered too, as an empty path, so a pattern that is not installed is
    // searched for only once.
    auto [it, added] = located.try_emplace(pattern);
    if (added) it->second = LocateFont(pattern, true);
    std::string& path = _fontPaths[static_cast<int>(FontFamily::Display)];
    // The same file as before keeps the open font, its glyphs and the generation; two empty paths
    // also count as the same and return false.
    if (path == it->second) return !path.empty();
    path = it->second;
    CloseFont(FontFamily::Display);
    std::erase_if(_metrics, [](const auto& entry) { return entry.first >= FontKey(FontFamily::Display, 0); });
    for (auto glyph = _glyphs.begin(); glyph != _glyphs.end();) {
        if ((glyph->first >> 48) == static_cast<std::uint64_t>(FontFamily::Display)) {
            _bytes -= glyph->second.Bytes;
            glyph = _glyphs.erase(glyph);
        } else {
            ++glyph;
        }
    }
    ++_generation;  // layouts that hold display glyphs are laid out again
    if (path.empty()) Log::Info("Display font " + pattern + " not found: titles use the body font");
    return !path.empty();
}

FontLibrary::~FontLibrary() {
    _glyphs.clear();
    for (int family = 0; family < FontFamilyCount; ++family) CloseFont(static_cast<FontFamily>(family));
    if (_holdsTtf) TTF_Quit();
}

// Resetting the whole record also clears Opened, so the next FontAt tries the family's current
// path.
void FontLibrary::CloseFont(FontFamily family) {
    OpenFont& font = _fonts[static_cast<int>(family)];
    if (font.Font) TTF_CloseFont(font.Font);
    font = {};
}

TTF_Font* FontLibrary::FontAt(int pixelSize, FontFamily family) {
    OpenFont& font = _fonts[static_cast<int>(family)];
    const std::string& path = FontPath(family);
    if (!font.Opened) {
        // Set before the attempt, so a file that cannot be opened is not tried again for every
        // glyph; later calls fall through and return null. A failed size change, in contrast,
        // leaves PixelSize as it was and is tried again next time.
        font.Opened = true;
        if (path.empty()) return nullptr;
        font.Font = TTF_OpenFont(path.c_str(), pixelSize);
        if (!font.Font) {
            Log::Error("Cannot open font " + path + ": " + TTF_GetError());
            return nullptr;
        }
        font.PixelSize = pixelSize;
    }
    if (font.Font && font.PixelSize != pixelSize) {
        if (TTF_SetFontSize(font.Font, pixelSize) != 0) {
            Log::Error("Cannot set font " + path + " to " + std::to_string(pixelSize) +
                       " pixels: " + TTF_GetError());
            return nullptr;
        }
        font.PixelSize = pixelSize;
    }
    return font.Font;
}

const FontMetrics& FontLibrary::Metrics(int pixelSize, FontFamily family) {
    pixelSize = std::clamp(pixelSize, MinimumPixelSize, MaximumPixelSize);
    family = Available(family);
    auto [it, added] = _metrics.try_emplace(FontKey(family, pixelSize));
    if (added) {
        // SDL_ttf reports the descent as a negative number, so -8 is stored as 8. Without a font
        // the entry keeps its zeros, and later calls return those.
        if (TTF_Font* font = FontAt(pixelSize, family))
            it->second = {TTF_FontAscent(font), -TTF_FontDescent(font), TTF_FontLineSkip(font)};
    }
    return it->second;
}

bool FontLibrary::Provides(FontFamily family, char32_t codepoint) {
    // Does not fall back to the body font as GlyphFor does: a family without a file provides
    // nothing.
    if (FontPath(family).empty()) return false;
    // Whether a glyph exists does not depend on the size: any size the font is set to will do.
    const OpenFont& open = _fonts[static_cast<int>(family)];
    TTF_Font* font = open.Font ? open.Font : FontAt(32, family);
    return font && TTF_GlyphIsProvided32(font, codepoint) != 0;
}

const Glyph& FontLibrary::GlyphFor(int pixelSize, char32_t codepoint, FontFamily family, bool withImage) {
    pixelSize = std::clamp(pixelSize, MinimumPixelSize, MaximumPixelSize);
    family = Available(family);
    const std::uint64_t key = GlyphKey(family, pixelSize, codepoint);
    if (auto found = _glyphs.find(key); found != _glyphs.end()) {
        CachedGlyph& cached = found->second;
        // Marks the glyph as used in this frame before Render runs, as Render may call MakeRoom
        // while holding a reference to this entry.
        cached.LastUse = ++_useClock;
        if (withImage && !cached.Rendered)
            if (TTF_Font* font = FontAt(pixelSize, family)) Render(cached, font, codepoint);
        return cached.Shape;
    }
    TTF_Font* font = FontAt(pixelSize, family);
    // The shared missing glyph has no image and no advance. It is not stored under the key, so a
    // later look-up tries the font again.
    if (!font) return _missing;
    // Kept without its image, a glyph counts as its entry's bytes, so the limit bounds those too.
    const std::size_t entryBytes = withImage ? 0 : sizeof(CachedGlyph);
    // Room is made before the entry is inserted, so the new entry cannot be among those released.
    MakeRoom(entryBytes);
    CachedGlyph& cached = _glyphs[key];
    cached.LastUse = ++_useClock;
    cached.Bytes = entryBytes;
    _bytes += entryBytes;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0)
        cached.Shape.Advance = advance;
    if (withImage) Render(cached, font, codepoint);
    return cached.Shape;
}

void FontLibrary::Render(CachedGlyph& cached, TTF_Font* font, char32_t codepoint) {
    // Set first, so a blank or a glyph that fails to render is not attempted at each look-up. The
    // bytes counted for the bare entry are then taken off, to be replaced by the image's own.
    cached.Rendered = true;
    _bytes -= cached.Bytes;
    cached.Bytes = 0;
    if (codepoint == U' ' || codepoint == U'\t') return;
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!surface) return;
    std::unique_ptr<Texture> image = Texture::FromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    if (!image) return;
    const std::size_t bytes =
        static_cast<std::size_t>(image->Width()) * static_cast<std::size_t>(image->Height()) * 4;
    // This entry counts 0 bytes at this point and was just looked up, so MakeRoom passes it over
    // and the reference stays valid. A 20 x 30 image asks for 2400 bytes.
    MakeRoom(bytes);
    cached.Shape.Image = std::move(image);
    cached.Bytes = bytes;
    _bytes += bytes;
}

// Lowering the limit releases glyphs at once. Right after BeginFrame no glyph counts as current,
// so a limit of 0 releases every entry that has bytes.
void FontLibrary::SetByteLimit(std::size_t bytes) {
    _byteLimit = bytes;
    MakeRoom(0);
}

// Each pass scans the whole cache for the least recently used entry and erases it, until the new
// bytes fit. With a limit of 1000, 900 in use and 300 wanted, releasing 150 leaves 1050, still too
// much; another 100 gives 950 and the loop ends. Entries of 0 bytes are skipped, as erasing them
// would gain nothing. An entry from the current frame has LastUse at or above _frameStart: if
// BeginFrame ran at clock 40, use 40 may go and use 41 stays.
void FontLibrary::MakeRoom(std::size_t bytes) {
    while (_bytes + bytes > _byteLimit) {
        auto oldest = _glyphs.end();
        for (auto it = _glyphs.begin(); it != _glyphs.end(); ++it)
            if (it->second.Bytes > 0 && it->second.LastUse < _frameStart &&
                (oldest == _glyphs.end() || it->second.LastUse < oldest->second.LastUse))
                oldest = it;
        if (oldest == _glyphs.end()) return;  // all looked up this frame: over the limit until a later one
        _bytes -= oldest->second.Bytes;
        _glyphs.erase(oldest);
        ++_generation;
    }
}

}  // namespace Engine
