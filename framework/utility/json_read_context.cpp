#include "framework/utility/json_read_context.h"

namespace Denovra::Utility {

void JsonTextLocator::Step(Mark& mark) const {
    const char c = _text[mark.At++];
    if (c == '\n') {
        ++mark.Line;
        mark.Position = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        ++mark.Position;
    }
}

void JsonTextLocator::Locate(std::size_t offset, int* line, int* position) {
    // The byte at offset counts too.
    const std::size_t end = offset < _text.size() ? offset + 1 : _text.size();
    Mark found;
    if (end >= _furthest.At) {
        while (_furthest.At < end) {
            Step(_furthest);
            if (_furthest.At % Stride == 0) _marks.push_back(_furthest);
        }
        found = _furthest;
    } else {
        found = _marks[end / Stride];
        while (found.At < end) Step(found);
    }
    *line = found.Line;
    *position = found.Position;
}

namespace {

// A member name longer than this is cut in the path (on a character boundary) and marked with "...":
// dictionary keys come from the text, and each fault's line repeats its path.
constexpr std::size_t MaxShownSegment = 64;

void AppendSegment(std::string& path, const std::string& segment) {
    if (segment.size() <= MaxShownSegment) {
        path += segment;
        return;
    }
    std::size_t cut = MaxShownSegment;
    while (cut > 0 && (static_cast<unsigned char>(segment[cut]) & 0xC0) == 0x80) --cut;
    path.append(segment, 0, cut).append("...");
}

}  // namespace

std::string JsonReadContext::Path() const {
    std::string path;
    for (const std::string& segment : _path) {
        if (!path.empty() && segment[0] != '[') path += '.';
        AppendSegment(path, segment);
    }
    return path;
}

void JsonReadContext::Error(const JsonNode& node, std::string_view what) {
    std::string text(what);
    text += " Path '" + Path() + "'";
    if (node.Offset != JsonNode::NoOffset && !_text.empty()) {
        int line = 0, position = 0;
        _locator.Locate(node.Offset, &line, &position);
        text += ", line " + std::to_string(line) + ", position " + std::to_string(position);
    }
    text += '.';
    if (_errors++ == 0) _first = text;
    if (_handler) _handler(text);
}

}  // namespace Denovra::Utility
