#include "engine/sdl/text.h"

#include <SDL.h>

#include "engine/sdl/display.h"

namespace Engine {

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Invalidate();
}

void Text::SetFontSize(float size) {
    if (size != _fontSize) Invalidate();
    _fontSize = size;
}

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

const TextLayoutResult& Text::LayoutFor(float width, float height, float pixelsPerUnit) {
    if (_layoutValid && width == _layoutWidth && height == _layoutHeight && pixelsPerUnit == _layoutScale)
        return _layout;
    Display* display = Display::Current();
    if (!display) {
        _layout.Clear();
        return _layout;
    }
    TextLayoutSettings settings;
    settings.FontSize = _fontSize;
    settings.PixelsPerUnit = pixelsPerUnit;
    settings.BoxWidth = width * pixelsPerUnit;
    settings.BoxHeight = height * pixelsPerUnit;
    settings.Wrap = _wrap;
    settings.RichText = _richText;
    settings.Alignment = _alignment;
    settings.LineSpacing = _lineSpacing;
    LayoutText(_text, settings, display->Fonts(), _layout);
    _layoutValid = true;
    _layoutWidth = width;
    _layoutHeight = height;
    _layoutScale = pixelsPerUnit;
    return _layout;
}

void Text::MeasurePreferred() {
    if (_preferredValid) return;
    Display* display = Display::Current();
    if (!display) return;
    TextLayoutSettings settings;
    settings.FontSize = _fontSize;
    settings.Wrap = false;
    settings.RichText = _richText;
    settings.LineSpacing = _lineSpacing;
    TextLayoutResult result;
    LayoutText(_text, settings, display->Fonts(), result);
    _preferredWidth = result.Width;
    _preferredHeight = result.Height;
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
    const float scale = context.PixelsPerUnit * context.Scale.Y;
    if (scale <= 0) return;
    const float width = context.Area.Width * context.PixelsPerUnit / scale;
    const float height = context.Area.Height * context.PixelsPerUnit / scale;
    const TextLayoutResult& layout = LayoutFor(width, height, scale);
    const Rect box = context.ToPixels(context.Area);
    for (const LaidGlyph& glyph : layout.Glyphs) {
        const Texture* image = glyph.Shape ? glyph.Shape->Image.get() : nullptr;
        if (!image) continue;
        const Color tint = glyph.Tagged ? Color{glyph.Tag.R, glyph.Tag.G, glyph.Tag.B,
                                                static_cast<std::uint8_t>(glyph.Tag.A * color.A / 255)}
                                        : color;
        SDL_SetTextureColorMod(image->Handle(), tint.R, tint.G, tint.B);
        SDL_SetTextureAlphaMod(image->Handle(), tint.A);
        const SDL_FRect destination{box.X + glyph.X, box.Y + glyph.Y, static_cast<float>(image->Width()),
                                    static_cast<float>(image->Height())};
        SDL_RenderCopyF(context.Renderer, image->Handle(), nullptr, &destination);
    }
}

}  // namespace Engine
