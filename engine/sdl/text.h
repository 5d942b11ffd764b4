#pragma once
// Text: a text element (SDL_ttf with the system fonts: the body font, or the display font for titles
// when it has every glyph of the text; font_library.h). Sizes are in reference units; the glyphs are
// rasterised at the pixel size the canvas scale gives and kept in the display's glyph cache, and the
// layout is kept until the text, its settings, its laid-out size or the glyph cache's generation change.
// An animated scale (RectTransform::Scale here or above) stretches the drawn glyphs instead of laying
// the text out again. Overflowing text is not clipped.
// Rich-text tags: text_layout.h.
#include <cstdint>
#include <string>

#include "engine/sdl/graphic.h"
#include "engine/sdl/text_layout.h"

namespace Engine {

class Text : public Graphic {
  public:
    Text() { SetRaycastTarget(false); }

    const std::string& Content() const { return _text; }
    void SetText(std::string text);
    // Changes whenever the content does: a cheap check for a text changed since it was last looked at.
    std::uint64_t ContentSerial() const { return _contentSerial; }

    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    bool Wrap() const { return _wrap; }
    void SetWrap(bool on);
    bool RichText() const { return _richText; }
    void SetRichText(bool on);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    // The family asked for, and the one the last layout used (the body font when the asked one is
    // missing or lacks a glyph of the text).
    FontFamily Family() const { return _family; }
    void SetFontFamily(FontFamily family);
    FontFamily UsedFamily() const { return _usedFamily; }

    // Width and height of the text on one line per paragraph (no wrapping), in reference units.
    float PreferredWidth();
    float PreferredHeight();

    // The layout of the last draw (pixels), for tests and tools.
    const TextLayout& Layout() const { return _layout; }
    // Lays the text out for a box of this size (reference units) at pixelsPerUnit.
    const TextLayout& LayoutFor(float width, float height, float pixelsPerUnit);

    void Draw(const DrawContext& context) override;

  private:
    void Invalidate() { _layoutValid = _preferredValid = false; }
    void MeasurePreferred();

    std::string _text;
    std::uint64_t _contentSerial = 1;
    float _fontSize = 40;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    bool _richText = true;
    float _lineSpacing = 1;
    FontFamily _family = FontFamily::Body;
    FontFamily _usedFamily = FontFamily::Body;

    TextLayout _layout;
    TextLayout _measured;  // the unwrapped layout of PreferredWidth(), kept so measuring allocates nothing
    bool _layoutValid = false;
    float _layoutWidth = -1;
    float _layoutHeight = -1;
    float _layoutScale = -1;
    std::uint64_t _layoutGeneration = 0;
    bool _preferredValid = false;
    float _preferredWidth = 0;
    float _preferredHeight = 0;
};

}  // namespace Engine
