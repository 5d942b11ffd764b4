#pragma once
// The game's own command line, after the run options (engine/sdl/run_options.h):
//   --gallery            show the widget gallery instead of the game
//   --character-sheet    show every character in every colour, and the pre-level animations
//   --dev                a development run: the development profile (settings/profile.dev.json), the
//                        development aids, running on in the background, the automatic player
//   --profile FILE       run with another app profile
//   --assets DIR         another asset folder than the bundled one
//   --bot-speed S        the automatic player's speed (0 watches only; development runs only)
//   --bot-misclick P     its chance of a wrong tap per act, 0 to 1
//   --bot-timeout P      its chance per act of waiting until the round is lost, 0 to 1
//   --script FILE        scripted player input (app/script/input_script.h)
//   --screen NAME        open the window of that name ("Pre Level", "Generic Yes No") over the game, for
//                        screenshots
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
    std::optional<float> BotSpeed;
    std::optional<float> BotMisclickChance;
    std::optional<float> BotTimeoutChance;
    std::optional<std::filesystem::path> ScriptFile;
    std::optional<std::string> Screen;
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
