/*
 * Picks the user's data folder from the command line, then the platform override, then environment
 * variables. ResolveDataDir returns a given folder as it stands and otherwise calls
 * PlatformDataDir, which checks g_platformOverride before the rule of the platform it was built
 * for. Variables are read through a lookup function, so a caller can supply its own. If none fits,
 * the failure names the option to pass.
 */
#include "engine/runtime/data_dir.h"

#include <cstdlib>
#include <system_error>

namespace Engine {
namespace {

// Empty means no override.
std::filesystem::path g_platformOverride;

std::filesystem::path Absolute(const std::filesystem::path& folder) {
    // On an error std::filesystem::absolute returns an empty path; the folder is then used as
    // given.
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ignored);
    return absolute.empty() ? folder : absolute;
}

// A variable set to empty text counts as unset. Otherwise an empty HOME would yield the relative
// path .local/share/maivor, which depends on the working directory.
std::optional<std::string> NonEmpty(const EnvironmentLookup& environment, const char* name) {
    std::optional<std::string> value = environment(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

Base::Result<std::filesystem::path> Missing(const char* what) {
    return Base::Fail(std::string("Cannot find the user's data folder: ") + what + " is not set; pass " +
                      DataDirOptionName + " DIR");
}

}  // namespace

Base::OptionGroup DataDirOptionGroup(std::optional<std::filesystem::path>& folder) {
    return {"data folder (engine)",
            {Base::Value(DataDirOptionName, "DIR", "the user's data folder (default: the platform's)",
                         [&folder](const std::string& value) -> Base::Result<void> {
                             if (value.empty()) return Base::Fail("needs a folder, not an empty text");
                             // Resolved during parsing, so a later change of working directory
                             // does not move the data.
                             folder = Absolute(std::filesystem::path(value));
                             return Base::Success();
                         })
                 .Needing("a folder")}};
}

Base::Result<std::filesystem::path> PlatformDataDir() {
    return PlatformDataDir([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        // Copied at once, since the text getenv points to may change when the environment does.
        return std::string(value);
    });
}

Base::Result<std::filesystem::path> PlatformDataDir(const EnvironmentLookup& environment) {
    // The override wins even over a lookup passed in by the caller.
    if (!g_platformOverride.empty()) return g_platformOverride;
#if defined(_WIN32)
    const auto appData = NonEmpty(environment, "APPDATA");
    if (!appData) return Missing("APPDATA");
    return std::filesystem::path(*appData) / "Maivor";
#elif defined(__ANDROID__)
    (void)environment;
    return Base::Fail(
        std::string("Cannot find the user's data folder: the platform layer has not set it; pass ") +
        DataDirOptionName + " DIR");
#elif defined(__APPLE__)
    const auto home = NonEmpty(environment, "HOME");
    if (!home) return Missing("HOME");
    return std::filesystem::path(*home) / "Library" / "Application Support" / "Maivor";
#else
    // The XDG rule: a relative XDG_DATA_HOME is invalid and is ignored.
    if (const auto xdg = NonEmpty(environment, "XDG_DATA_HOME");
        xdg && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / "maivor";
    // Also reached with a relative XDG_DATA_HOME: "data" with HOME=/home/u gives
    // /home/u/.local/share/maivor.
    const auto home = NonEmpty(environment, "HOME");
    if (!home) return Missing("HOME");
    return std::filesystem::path(*home) / ".local" / "share" / "maivor";
#endif
}

void SetPlatformDataDir(const std::filesystem::path& folder) {
    g_platformOverride = folder;
}

Base::Result<std::filesystem::path> ResolveDataDir(const std::optional<std::filesystem::path>& given) {
    if (given) return *given;
    return PlatformDataDir();
}

}  // namespace Engine
