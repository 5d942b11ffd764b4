#pragma once
// Where every program keeps the user's data (the stored preferences among it): the folder given with
// `--data-dir DIR` (DataDirOptionGroup), else the platform's per-user application data folder:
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

#include "base/option_table.h"
#include "base/result.h"

namespace Engine {

inline constexpr const char* DataDirOptionName = "--data-dir";

// `--data-dir DIR`: the folder, made absolute, goes to folder; folder must outlive the table.
Base::OptionGroup DataDirOptionGroup(std::optional<std::filesystem::path>& folder);

// Reads one environment variable; no value when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The platform's folder, or why none could be chosen (what to pass instead).
Base::Result<std::filesystem::path> PlatformDataDir();
Base::Result<std::filesystem::path> PlatformDataDir(const EnvironmentLookup& environment);

// Overrides the platform folder for the rest of the run (Android's internal storage path); an empty path
// clears the override.
void SetPlatformDataDir(const std::filesystem::path& folder);

// The rule every program follows: the folder of --data-dir when it was given, else the platform folder.
Base::Result<std::filesystem::path> ResolveDataDir(const std::optional<std::filesystem::path>& given);

}  // namespace Engine
