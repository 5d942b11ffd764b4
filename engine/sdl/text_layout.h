#pragma once
// Text layout: rich text broken into lines and placed in a box, in pixels.
//
// Rich-text tags (when RichText is on): <size=NN%> (a share of the element's font size), <size=NN> (a size
// in reference units), </size> (back to the enclosing size), <color=#RRGGBB> or <color=#RRGGBBAA> and
// </color>. A tag that is not one of these, or is malformed, is shown as text. "\n" breaks the line.
// With wrapping on, lines break at the last blank that keeps them inside the box; a word wider than the
// box is broken between characters. Blanks at the end of a line do not count in its width. Glyphs of
// different sizes on one line share a baseline; the line is as high as its largest size needs.
#include <string_view>
#include <vector>

#include "engine/sdl/font_library.h"
#include "engine/sdl/geometry.h"

namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextLayoutSettings {
    float FontSize = 40;      // reference units
    float PixelsPerUnit = 1;  // the canvas scale
    float BoxWidth = 0;       // pixels
    float BoxHeight = 0;      // pixels
    bool Wrap = true;
    bool RichText = true;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    float LineSpacing = 1;
    FontFamily Family = FontFamily::Body;  // as FamilyCovering gives it
    // Only the size is wanted, the layout is not drawn: its glyphs may come without their images.
    bool Measuring = false;
};

struct LaidGlyph {
    const Glyph* Shape = nullptr;
    float X = 0;  // pixels from the box's left
    float Y = 0;  // pixels from the box's top to the glyph image's top
    Color Tag;    // the <color> in effect, when Tagged
    bool Tagged = false;
    char32_t Codepoint = 0;
};

struct TextLine {
    std::size_t First = 0;  // index into Glyphs
    std::size_t Count = 0;
    float Width = 0;
    float Top = 0;
    float Height = 0;
};

// Text laid out in a box: its glyphs in drawing order and its lines.
struct TextLayout {
    std::vector<LaidGlyph> Glyphs;
    std::vector<TextLine> Lines;
    float Width = 0;   // widest line
    float Height = 0;  // all lines
    void Clear() {
        Glyphs.clear();
        Lines.clear();
        Width = Height = 0;
    }
};

void LayoutText(std::string_view text, const TextLayoutSettings& settings, FontLibrary& fonts,
                TextLayout& out);

// The family to lay the text out in: `wanted` when its font is there and has a glyph of every character
// of the text (tags included, as they may be shown), the body font otherwise.
FontFamily FamilyCovering(std::string_view text, FontFamily wanted, FontLibrary& fonts);

// The text without its rich-text tags (what the player reads).
std::string StripRichText(std::string_view text);

}  // namespace Engine
