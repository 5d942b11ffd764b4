/*
 * Strips a given piece of text from names.
 */
#include "core/rules/asset.h"

namespace Maivor::Core {

std::string RemoveAll(std::string text, std::string_view what) {
    // An empty piece is found at every position and erases nothing, so the loop would never end.
    if (what.empty()) return text;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
    return text;
}

std::string WithoutClone(std::string text) {
    return RemoveAll(std::move(text), "(Clone)");
}

}  // namespace Maivor::Core
