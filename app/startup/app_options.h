#pragma once
// The game's own command line, after the run options (engine/sdl/run_options.h):
//   --gallery            show the widget gallery instead of the game
//   --character-sheet    show every character in every colour, and the pre-level animations
//   --dev                run with the development profile (settings/profile.dev.json), keep running in
//                        the background
//   --profile FILE       run with another app profile
//   --assets DIR         another asset folder than the bundled one
// Options may also be written --name=value. The rest is left for the other readers (--server, --settings,
// --prefs-settings, ...).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Maivor::App {

struct AppOptions {
    bool Gallery = false;
    bool CharacterSheet = false;
    bool Development = false;
    std::optional<std::filesystem::path> ProfileFile;
    std::optional<std::filesystem::path> AssetFolder;
    std::optional<std::filesystem::path> PrefsSettingsFile;
    std::vector<std::string> Rest;
    std::string Error;
    bool Ok() const { return Error.empty(); }
};

AppOptions ParseAppOptions(const std::vector<std::string>& arguments);

// The bundled assets and the profile files of this source tree.
std::filesystem::path BundledAssetFolder();
std::filesystem::path ReleaseProfileFile();
std::filesystem::path DevelopmentProfileFile();

}  // namespace Maivor::App
