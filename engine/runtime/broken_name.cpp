#include "engine/runtime/broken_name.h"

#include <string>
#include <system_error>

namespace Engine {

std::filesystem::path BrokenName(const std::filesystem::path& file,
                                 std::initializer_list<const char*> companions) {
    // A name that cannot even be looked at counts as free: moving the file there then fails and says why,
    // where counting it as taken would look at names for ever.
    const auto exists = [](const std::filesystem::path& path) {
        std::error_code ignored;
        return std::filesystem::exists(path, ignored);
    };
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = file;
        candidate += n == 1 ? ".broken" : ".broken" + std::to_string(n);
        bool taken = exists(candidate);
        for (const char* suffix : companions) taken = taken || exists(candidate.string() + suffix);
        if (!taken) return candidate;
    }
}

}  // namespace Engine
