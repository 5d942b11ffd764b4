#pragma once
// Where every program keeps the user's data (the stored preferences among it): the folder given with
// `--data-dir DIR` (or `--data-dir=DIR`), else the platform's per-user application data folder:
//   Linux and other Unix: $XDG_DATA_HOME/maivor when that is an absolute path, else ~/.local/share/maivor
//   macOS:                ~/Library/Application Support/Maivor
//   Windows:              %APPDATA%\Maivor
//   Android:              the app's internal storage, which the platform layer hands over with
//                         SetPlatformDataDir at start-up (there is no environment to read it from)
// The folder is not created here; the store that uses it creates it.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace Engine {

inline constexpr const char* DataDirOptionName = "--data-dir";

struct DataDirArguments {
    // The folder given on the command line, made absolute; the last occurrence wins.
    std::optional<std::filesystem::path> Folder;
    // argv[1..] without the option and its value, in order. Nothing after "--" is taken as the option.
    std::vector<std::string> Rest;
    // Non-empty when the option is malformed (no folder after it, or an empty one).
    std::string Error;
};

DataDirArguments ParseDataDirArguments(int argc, const char* const* argv);

// Reads one environment variable; no value when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The platform's folder, or why none could be chosen (what to pass instead).
Base::Result<std::filesystem::path> PlatformDataDir();
Base::Result<std::filesystem::path> PlatformDataDir(const EnvironmentLookup& environment);

// Overrides the platform folder for the rest of the run (Android's internal storage path); an empty path
// clears the override.
void SetPlatformDataDir(const std::filesystem::path& folder);

// The rule every program follows: --data-dir when given, else the platform folder.
Base::Result<std::filesystem::path> ResolveDataDir(int argc, const char* const* argv);
Base::Result<std::filesystem::path> ResolveDataDir(const DataDirArguments& arguments);

}  // namespace Engine
