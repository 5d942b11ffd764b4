#include "framework/utility/json_read_context.h"

namespace Denovra::Utility {

std::string JsonReadContext::Path() const {
    std::string path;
    for (const std::string& segment : _path) {
        if (!path.empty() && segment[0] != '[') path += '.';
        path += segment;
    }
    return path;
}

void JsonReadContext::Error(const JsonNode& node, std::string_view what) {
    std::string text(what);
    text += " Path '" + Path() + "'";
    if (node.Offset != JsonNode::NoOffset && !_text.empty()) {
        int line = 0, position = 0;
        JsonTextPosition(_text, node.Offset, &line, &position);
        text += ", line " + std::to_string(line) + ", position " + std::to_string(position);
    }
    text += '.';
    if (_errors++ == 0) _first = text;
    if (_handler) _handler(text);
}

}  // namespace Denovra::Utility
