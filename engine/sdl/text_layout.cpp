/*
 * Turns a string into positioned glyphs in one pass. LayoutText walks the text, lets ApplyTag
 * consume known tags and change the size and colour stacks, and hands the decoded characters to a
 * LineBuilder. The builder places glyphs from the left edge and closes a line at a wrap or line
 * break; Finish closes the last line and shifts everything to the alignment. Until its line is
 * closed, a glyph's Y holds its pixel size, which EndLine replaces with a position. Static buffers
 * are reused between calls, so two threads must not lay out text at once.
 */
#include "engine/sdl/text_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Engine {
namespace {

char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i);
    int length = first < 0x80         ? 1
                 : (first >> 5) == 6  ? 2
                 : (first >> 4) == 14 ? 3
                 : (first >> 3) == 30 ? 4
                                      : 0;
    // A stray continuation byte, an invalid lead byte or a sequence cut off by the end of the text
    // yields one replacement character and moves on one byte, so the caller's loop still advances.
    if (length == 0 || i + length > text.size()) {
        ++i;
        return U'\uFFFD';
    }
    // Keeps the payload bits of the lead byte: for length 2 the mask is 0x1F, so 0xC3 0xA9 gives
    // 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t value = length == 1 ? first : first & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return value;
}

bool ParseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be a number above zero; "12px" stops early and is refused.
    return error == std::errc() && end == text.data() + text.size() && out > 0;
}

bool ParseHexColor(std::string_view text, Color& out) {
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return false;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    // Eight digits carry alpha in the low byte: #FF800040 splits into 0xFF8000 and 0x40.
    out = text.size() == 7 ? Color::Hex(value) : Color::Hex(value >> 8, static_cast<std::uint8_t>(value));
    return true;
}

struct TagState {
    std::vector<float> Sizes;  // reference units; the back is in effect
    std::vector<Color> Colors;
};

// Applies the tag starting at text[i] == '<'; returns its length, or 0 when it is not a tag we know.
std::size_t ApplyTag(std::string_view text, std::size_t i, float baseSize, TagState& state) {
    const auto close = text.find('>', i);
    if (close == std::string_view::npos) return 0;
    const std::string_view body = text.substr(i + 1, close - i - 1);
    const std::size_t length = close - i + 1;
    if (body == "/size") {
        // The base size at the bottom is not popped, so Sizes.back() stays valid; a surplus
        // closing tag is still swallowed.
        if (state.Sizes.size() > 1) state.Sizes.pop_back();
        return length;
    }
    if (body == "/color") {
        if (!state.Colors.empty()) state.Colors.pop_back();
        return length;
    }
    if (body.starts_with("size=")) {
        std::string_view value = body.substr(5);
        float number = 0;
        if (value.ends_with('%')) {
            if (!ParseFloat(value.substr(0, value.size() - 1), number)) return 0;
            // A percentage is of the base size, not of the enclosing tag: with base 40, 50% inside
            // another 50% is still 20.
            state.Sizes.push_back(baseSize * number / 100);
        } else {
            if (!ParseFloat(value, number)) return 0;
            state.Sizes.push_back(number);
        }
        return length;
    }
    if (body.starts_with("color=")) {
        Color color;
        if (!ParseHexColor(body.substr(6), color)) return 0;
        state.Colors.push_back(color);
        return length;
    }
    return 0;
}

class LineBuilder {
  public:
    LineBuilder(const TextLayoutSettings& settings, FontLibrary& fonts, TextLayout& out)
        : _settings(settings), _fonts(fonts), _out(out) {}

    void Add(char32_t codepoint, int pixelSize, const TagState& tags) {
        const Glyph& glyph = _fonts.GlyphFor(pixelSize, codepoint, _settings.Family, !_settings.Measuring);
        const bool blank = codepoint == U' ' || codepoint == U'\t';
        // Blanks do not force a wrap and may run past the box. Without the visible-glyph check, a
        // first character wider than the box would leave an empty line before it.
        if (_settings.Wrap && !blank && _penX + glyph.Advance > _settings.BoxWidth && HasVisibleGlyph()) {
            if (_lastBlank != NoBlank) {
                BreakAfterBlank();
            } else {
                EndLine();
            }
        }
        LaidGlyph laid;
        laid.Shape = &glyph;
        laid.X = _penX;
        laid.Codepoint = codepoint;
        laid.Y = static_cast<float>(pixelSize);  // the size, until the line's baseline is known
        if (!tags.Colors.empty()) {
            laid.Tag = tags.Colors.back();
            laid.Tagged = true;
        }
        if (blank) _lastBlank = _out.Glyphs.size();
        _out.Glyphs.push_back(laid);
        _penX += glyph.Advance;
        _lineSize = std::max(_lineSize, pixelSize);
    }

    void NewLine(int pixelSize) {
        // The size in effect counts even without glyphs, so an empty line gets the height of that
        // size.
        _lineSize = std::max(_lineSize, pixelSize);
        EndLine();
    }

    void Finish(int pixelSize) {
        _lineSize = std::max(_lineSize, pixelSize);
        EndLine();
        // Runs once, after the last line: Align adds offsets to the positions, and the vertical
        // one needs the total height.
        Align();
    }

  private:
    static constexpr std::size_t NoBlank = static_cast<std::size_t>(-1);

    bool HasVisibleGlyph() const {
        for (std::size_t k = _lineStart; k < _out.Glyphs.size(); ++k)
            if (_out.Glyphs[k].Codepoint != U' ' && _out.Glyphs[k].Codepoint != U'\t') return true;
        return false;
    }

    // Ends the line at the last blank; the word after it starts the next line.
    void BreakAfterBlank() {
        const std::size_t carried = _lastBlank + 1;
        static std::vector<LaidGlyph> rest;  // kept between calls: layout allocates nothing once warm
        rest.assign(_out.Glyphs.begin() + static_cast<std::ptrdiff_t>(carried), _out.Glyphs.end());
        _out.Glyphs.resize(carried);
        int restSize = 0;
        for (const auto& g : rest) restSize = std::max(restSize, static_cast<int>(g.Y));
        // Measured again without the carried word, which may be larger than what stays and would
        // make this line too high.
        _lineSize = 0;
        for (std::size_t k = _lineStart; k < _out.Glyphs.size(); ++k)
            _lineSize = std::max(_lineSize, static_cast<int>(_out.Glyphs[k].Y));
        // Has to run before the carried glyphs return: it takes all glyphs from _lineStart on into
        // the line and then resets the pen.
        EndLine();
        // Carried glyphs at X 30 and 42 move to 0 and 12, and the pen resumes after the last one.
        const float shift = rest.empty() ? 0 : rest.front().X;
        for (auto& g : rest) {
            g.X -= shift;
            _out.Glyphs.push_back(g);
            _penX = g.X + static_cast<float>(g.Shape->Advance);
        }
        _lineSize = restSize;
    }

    void EndLine() {
        TextLine line;
        line.First = _lineStart;
        line.Count = _out.Glyphs.size() - _lineStart;
        int ascent = 0, descent = 0, skip = 0;
        const int size = std::max(_lineSize, 1);
        const FontMetrics& metrics = _fonts.Metrics(size, _settings.Family);
        ascent = metrics.Ascent;
        descent = metrics.Descent;
        skip = metrics.LineSkip;
        for (std::size_t k = line.First; k < line.First + line.Count; ++k) {
            const FontMetrics& m = _fonts.Metrics(static_cast<int>(_out.Glyphs[k].Y), _settings.Family);
            ascent = std::max(ascent, m.Ascent);
            descent = std::max(descent, m.Descent);
            skip = std::max(skip, m.LineSkip);
        }
        line.Top = _top;
        line.Height = static_cast<float>(std::max(skip, ascent + descent)) * _settings.LineSpacing;
        float width = 0;
        for (std::size_t k = line.First; k < line.First + line.Count; ++k) {
            LaidGlyph& g = _out.Glyphs[k];
            const FontMetrics& m = _fonts.Metrics(static_cast<int>(g.Y), _settings.Family);
            // Y gave the size for the metrics above and now becomes the top of the image. With
            // ascents 32 and 16 on one line, the smaller glyph sits 16 pixels lower, so both share
            // the baseline.
            g.Y = _top + static_cast<float>(ascent - m.Ascent);
            if (g.Codepoint != U' ' && g.Codepoint != U'\t')
                width = g.X + static_cast<float>(g.Shape->Advance);
        }
        line.Width = width;
        _out.Lines.push_back(line);
        _top += line.Height;
        _lineStart = _out.Glyphs.size();
        _lastBlank = NoBlank;
        _penX = 0;
        _lineSize = 0;
    }

    void Align() {
        // TextAnchor lists three columns for each of three rows: MiddleRight is 5, so column 2 and
        // row 1.
        const int column = static_cast<int>(_settings.Alignment) % 3;
        const int row = static_cast<int>(_settings.Alignment) / 3;
        _out.Height = _top;
        // For box height 100 and text height 60, middle gives 20 and lower 40; text higher than
        // the box gives a negative offset and spills over the top.
        float dy = (_settings.BoxHeight - _out.Height) * (row == 0 ? 0.0f : row == 1 ? 0.5f : 1.0f);
        dy = std::round(dy);
        for (auto& line : _out.Lines) {
            _out.Width = std::max(_out.Width, line.Width);
            const float dx = std::round((_settings.BoxWidth - line.Width) * (column == 0   ? 0.0f
                                                                             : column == 1 ? 0.5f
                                                                                           : 1.0f));
            line.Top += dy;
            for (std::size_t k = line.First; k < line.First + line.Count; ++k) {
                _out.Glyphs[k].X += dx;
                _out.Glyphs[k].Y += dy;
            }
        }
    }

    const TextLayoutSettings& _settings;
    FontLibrary& _fonts;
    TextLayout& _out;
    std::size_t _lineStart = 0;
    std::size_t _lastBlank = NoBlank;
    float _penX = 0;
    float _top = 0;
    int _lineSize = 0;
};

int PixelSize(float size, float pixelsPerUnit) {
    // Rounds to the nearest pixel but not below 1, so a tiny size still asks for a usable font:
    // 18.75 gives 19, 0.2 gives 1.
    return std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit)));
}

}  // namespace

void LayoutText(std::string_view text, const TextLayoutSettings& settings, FontLibrary& fonts,
                TextLayout& out) {
    out.Clear();
    static TagState tags;  // main thread only, like all drawing; reused so warm layouts allocate nothing
    tags.Sizes.clear();
    tags.Colors.clear();
    tags.Sizes.push_back(settings.FontSize);
    LineBuilder lines(settings, fonts, out);
    for (std::size_t i = 0; i < text.size();) {
        if (settings.RichText && text[i] == '<') {
            // A length of 0 leaves i on the '<', which is then laid out as an ordinary character.
            if (const std::size_t length = ApplyTag(text, i, settings.FontSize, tags)) {
                i += length;
                continue;
            }
        }
        const char32_t codepoint = DecodeUtf8(text, i);
        const int size = PixelSize(tags.Sizes.back(), settings.PixelsPerUnit);
        // Carriage returns are dropped, so a "\r\n" pair breaks the line once.
        if (codepoint == U'\n') {
            lines.NewLine(size);
        } else if (codepoint != U'\r') {
            lines.Add(codepoint, size, tags);
        }
    }
    lines.Finish(PixelSize(tags.Sizes.back(), settings.PixelsPerUnit));
}

FontFamily FamilyCovering(std::string_view text, FontFamily wanted, FontLibrary& fonts) {
    if (wanted == FontFamily::Body || fonts.Available(wanted) == FontFamily::Body) return FontFamily::Body;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t codepoint = DecodeUtf8(text, i);
        if (codepoint < U' ') continue;  // line breaks and tabs are not drawn
        // One missing glyph moves the whole text to the body font, so a text does not mix
        // families.
        if (!fonts.Provides(wanted, codepoint)) return FontFamily::Body;
    }
    return wanted;
}

std::string StripRichText(std::string_view text) {
    std::string plain;
    TagState tags;
    // ApplyTag expects a size at the bottom of the stack; its value does not matter here, as only
    // the tag lengths are used.
    tags.Sizes.push_back(1);
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            if (const std::size_t length = ApplyTag(text, i, 1, tags)) {
                i += length;
                continue;
            }
        }
        plain += text[i++];
    }
    return plain;
}

}  // namespace Engine
