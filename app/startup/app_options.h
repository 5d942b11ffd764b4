#pragma once
// The game's own command line (AppOptionGroup), beside the engine's run options and data folder, the
// development options (development_run.h), the server link (--server), the storage settings
// (--prefs-settings) and the wire keys (--settings, --pass-phrase, --scramble-key):
//   --gallery            show the widget gallery instead of the game
//   --character-sheet    show every character in every colour, and the pre-level animations
//   --profile FILE       run with another app profile
//   --assets DIR         another asset folder than the bundled one
#include <filesystem>
#include <optional>

#include "base/option_table.h"

namespace Maivor::App {

struct AppOptions {
    bool Gallery = false;
    bool CharacterSheet = false;
    std::optional<std::filesystem::path> ProfileFile;
    std::optional<std::filesystem::path> AssetFolder;
};

// The options above, read into options (which must outlive the table).
Base::OptionGroup AppOptionGroup(AppOptions& options);

// A path option of the game: an empty value is refused with what it needs, the rest made absolute.
Base::Option PathOption(std::string name, std::string valueName, std::string help, std::string needs,
                        std::optional<std::filesystem::path>& target);

// The bundled assets and the profile files of this source tree.
std::filesystem::path BundledAssetFolder();
std::filesystem::path ReleaseProfileFile();
std::filesystem::path DevelopmentProfileFile();

}  // namespace Maivor::App
