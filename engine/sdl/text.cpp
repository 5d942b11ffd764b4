/*
 * Lays a string out with the display's fonts and draws it glyph by glyph as tinted textures. Two
 * results are cached apart: the layout for a box, made by LayoutFor, and the unwrapped size, made
 * by MeasurePreferred. A setter that changes something only marks both stale, so several changes
 * in a row cost one new layout at the next draw or measurement.
 */
#include "engine/sdl/text.h"

#include <SDL.h>

#include "engine/sdl/display.h"

namespace Engine {

// Setting the same text again leaves the serial and both caches alone, so it may be done every
// frame.
void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    ++_contentSerial;
    Invalidate();
}

void Text::SetFontSize(float size) {
    if (size != _fontSize) Invalidate();
    _fontSize = size;
}

// Drops the preferred size too, although measuring uses neither alignment nor wrapping; the cost
// is one extra measurement.
void Text::SetAlignment(TextAnchor alignment) {
    if (alignment != _alignment) Invalidate();
    _alignment = alignment;
}

void Text::SetWrap(bool on) {
    if (on != _wrap) Invalidate();
    _wrap = on;
}

void Text::SetRichText(bool on) {
    if (on != _richText) Invalidate();
    _richText = on;
}

void Text::SetLineSpacing(float spacing) {
    if (spacing != _lineSpacing) Invalidate();
    _lineSpacing = spacing;
}

void Text::SetFontFamily(FontFamily family) {
    if (family != _family) Invalidate();
    _family = family;
}

// Returns a reference to the one kept layout, which the next call with other sizes overwrites.
// Without a display it comes back empty and is marked stale, so it is made properly once there is
// one.
const TextLayout& Text::LayoutFor(float width, float height, float pixelsPerUnit) {
    Display* display = Display::Current();
    if (!display) {
        _layout.Clear();
        _layoutValid = false;
        return _layout;
    }
    // Sizes are compared exactly, so the smallest difference lays out anew. The generation is
    // checked because the laid glyphs refer to shapes in the display's glyph cache.
    if (_layoutValid && width == _layoutWidth && height == _layoutHeight && pixelsPerUnit == _layoutScale &&
        _layoutGeneration == display->Fonts().Generation())
        return _layout;
    TextLayoutSettings settings;
    settings.FontSize = _fontSize;
    settings.PixelsPerUnit = pixelsPerUnit;
    // The box is handed over in pixels: 200 units at 1.5 pixels a unit make 300.
    settings.BoxWidth = width * pixelsPerUnit;
    settings.BoxHeight = height * pixelsPerUnit;
    settings.Wrap = _wrap;
    settings.RichText = _richText;
    settings.Alignment = _alignment;
    settings.LineSpacing = _lineSpacing;
    _usedFamily = settings.Family = FamilyCovering(_text, _family, display->Fonts());
    LayoutText(_text, settings, display->Fonts(), _layout);
    _layoutValid = true;
    _layoutWidth = width;
    _layoutHeight = height;
    _layoutScale = pixelsPerUnit;
    _layoutGeneration = display->Fonts().Generation();
    return _layout;
}

// Uses its own layout object, so measuring between draws does not disturb the one being drawn.
// Without a display nothing is marked valid, and the next call tries again.
void Text::MeasurePreferred() {
    if (_preferredValid) return;
    Display* display = Display::Current();
    if (!display) return;
    TextLayoutSettings settings;
    settings.FontSize = _fontSize;
    settings.Wrap = false;
    settings.RichText = _richText;
    settings.LineSpacing = _lineSpacing;
    settings.Family = FamilyCovering(_text, _family, display->Fonts());
    settings.Measuring = true;
    LayoutText(_text, settings, display->Fonts(), _measured);
    _preferredWidth = _measured.Width;
    _preferredHeight = _measured.Height;
    _preferredValid = true;
}

float Text::PreferredWidth() {
    MeasurePreferred();
    return _preferredValid ? _preferredWidth : 0;
}

float Text::PreferredHeight() {
    MeasurePreferred();
    return _preferredValid ? _preferredHeight : 0;
}

void Text::Draw(const DrawContext& context) {
    const Color color = EffectiveColor(context.Alpha);
    if (color.A == 0 || _text.empty()) return;
    // Laid out (and its glyphs rasterised) at the element's size without its animated scale; the scale
    // stretches the glyphs, as it stretches pictures, so a text that grows and shrinks is not rasterised
    // anew at every size.
    const float scaleX = context.Scale.X, scaleY = context.Scale.Y;
    // The scales are divisors below, so zero must stop here; a negative scale draws nothing
    // either.
    if (context.PixelsPerUnit <= 0 || scaleX <= 0 || scaleY <= 0) return;
    // An area 300 wide at scale 1.5 asks for a layout 200 wide, the same as at scale 1.
    const TextLayout& layout =
        LayoutFor(context.Area.Width / scaleX, context.Area.Height / scaleY, context.PixelsPerUnit);
    const Rect box = context.ToPixels(context.Area);
    for (const LaidGlyph& glyph : layout.Glyphs) {
        const Texture* image = glyph.Shape ? glyph.Shape->Image.get() : nullptr;
        if (!image) continue;
        // A tagged glyph keeps its own colour but fades with the element: tag alpha 128 under
        // element alpha 128 gives 128 * 128 / 255 = 64.
        const Color tint = glyph.Tagged ? Color{glyph.Tag.R, glyph.Tag.G, glyph.Tag.B,
                                                static_cast<std::uint8_t>(glyph.Tag.A * color.A / 255)}
                                        : color;
        // Set for each glyph, since the cached image may last have been drawn in another colour.
        SDL_SetTextureColorMod(image->Handle(), tint.R, tint.G, tint.B);
        SDL_SetTextureAlphaMod(image->Handle(), tint.A);
        // Offsets are scaled along with sizes, from the box's corner: with the box at 100, a glyph
        // at 10 and scale 1.5 it lands at 115.
        const SDL_FRect destination{box.X + glyph.X * scaleX, box.Y + glyph.Y * scaleY,
                                    static_cast<float>(image->Width()) * scaleX,
                                    static_cast<float>(image->Height()) * scaleY};
        SDL_RenderCopyF(context.Renderer, image->Handle(), nullptr, &destination);
    }
}

}  // namespace Engine
