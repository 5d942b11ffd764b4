#include "engine/sdl/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/runtime/log.h"

namespace Engine {

std::string FontLibrary::LocateFont(const std::string& family) {
    std::string path;
    // A private configuration, released when done, so that nothing of fontconfig stays behind.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    // Both scripts must be covered: a Latin-only match would show boxes for Cyrillic texts.
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>("en"));
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>("ru"));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcLangSetDestroy(languages);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

FontLibrary::FontLibrary(SDL_Renderer* renderer) : _renderer(renderer) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Text rendering is not available: ") + TTF_GetError());
        return;
    }
    static std::string located;  // fontconfig's search reads the whole font list: once per run
    if (located.empty()) located = LocateFont("DejaVu Sans");
    if (located.empty()) located = LocateFont("sans-serif");
    _fontPath = located;
    if (_fontPath.empty()) Log::Error("No system font covering Latin and Cyrillic was found");
}

FontLibrary::~FontLibrary() {
    _glyphs.clear();
    for (auto& [size, font] : _fonts)
        if (font.Font) TTF_CloseFont(font.Font);
    _fonts.clear();
    if (TTF_WasInit()) TTF_Quit();
}

FontLibrary::SizedFont& FontLibrary::FontOf(int pixelSize) {
    pixelSize = std::clamp(pixelSize, MinimumPixelSize, MaximumPixelSize);
    auto [it, added] = _fonts.try_emplace(pixelSize);
    if (added && !_fontPath.empty()) {
        it->second.Font = TTF_OpenFont(_fontPath.c_str(), pixelSize);
        if (!it->second.Font) {
            Log::Error("Cannot open font " + _fontPath + ": " + TTF_GetError());
        } else {
            it->second.Metrics = {TTF_FontAscent(it->second.Font), -TTF_FontDescent(it->second.Font),
                                  TTF_FontLineSkip(it->second.Font)};
        }
    }
    return it->second;
}

const FontMetrics& FontLibrary::Metrics(int pixelSize) {
    return FontOf(pixelSize).Metrics;
}

const Glyph& FontLibrary::GlyphFor(int pixelSize, char32_t codepoint) {
    pixelSize = std::clamp(pixelSize, MinimumPixelSize, MaximumPixelSize);
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    if (auto found = _glyphs.find(key); found != _glyphs.end()) {
        found->second.LastUse = ++_useClock;
        return found->second.Shape;
    }
    SizedFont& font = FontOf(pixelSize);
    if (!font.Font) return _missing;
    Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font.Font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0)
        glyph.Advance = advance;
    if (codepoint != U' ' && codepoint != U'\t') {
        if (SDL_Surface* surface =
                TTF_RenderGlyph32_Blended(font.Font, codepoint, SDL_Color{255, 255, 255, 255})) {
            glyph.Image = Texture::FromSurface(_renderer, surface);
            SDL_FreeSurface(surface);
        }
    }
    const std::size_t bytes = glyph.Image ? static_cast<std::size_t>(glyph.Image->Width()) *
                                                static_cast<std::size_t>(glyph.Image->Height()) * 4
                                          : 0;
    MakeRoom(bytes);
    CachedGlyph& cached = _glyphs[key];
    cached.Shape = std::move(glyph);
    cached.LastUse = ++_useClock;
    cached.Bytes = bytes;
    _bytes += bytes;
    return cached.Shape;
}

void FontLibrary::SetByteLimit(std::size_t bytes) {
    _byteLimit = bytes;
    MakeRoom(0);
}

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
