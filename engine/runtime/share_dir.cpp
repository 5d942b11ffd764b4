#include "engine/runtime/share_dir.h"

#include <system_error>

namespace Engine {
namespace {

// Enough for the deepest program in a build tree (a test program in tests/<area>/<part>/).
constexpr int FoldersLookedUp = 4;

}  // namespace

std::filesystem::path ExecutablePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return path;
}

std::filesystem::path ShareDirFor(const std::filesystem::path& executable) {
    std::error_code error;
    // With no program path (the system did not say) the working folder stands in for the program's.
    const std::filesystem::path program =
        executable.empty() ? std::filesystem::current_path(error) / "program" : executable;
    const std::filesystem::path folder =
        std::filesystem::absolute(program, error).lexically_normal().parent_path();
    std::filesystem::path above = folder.parent_path();
    for (int level = 0; level < FoldersLookedUp && !above.empty(); ++level) {
        const std::filesystem::path candidate = above / "share" / "maivor";
        if (std::filesystem::is_directory(candidate, error)) return candidate;
        if (above == above.root_path()) break;
        above = above.parent_path();
    }
    return folder.parent_path() / "share" / "maivor";
}

const std::filesystem::path& ShareDir() {
    static const std::filesystem::path folder = ShareDirFor(ExecutablePath());
    return folder;
}

}  // namespace Engine
