#pragma once
// Whether this run is a development run: asset validation at load, the simulated platform sign-in,
// running on in the background, the automatic player and the debug aids. A run is one when --dev is
// given, when its app profile talks to a server other than the production one (the development
// profile), or when the build was configured with MAIVOR_DEVELOPMENT=ON. Release runs never are.
//
// The development options (DevelopmentOptionGroup):
//   --dev                a development run: the development profile (settings/profile.dev.json), the
//                        development aids, running on in the background, the automatic player
//   --bot-speed S        the automatic player's speed (0 watches only; development runs only)
//   --bot-misclick P     its chance of a wrong tap per act, 0 to 1
//   --bot-timeout P      its chance per act of waiting until the round is lost, 0 to 1
//   --script FILE        scripted player input (app/script/input_script.h)
//   --screen NAME        open the window of that name ("Pre Level", "Generic Yes No") over the game, for
//                        screenshots
#include <filesystem>
#include <optional>
#include <string>

#include "app/startup/utility/app_version_profile.h"
#include "base/option_table.h"

namespace Maivor::App {

struct DevelopmentOptions {
    bool Development = false;
    std::optional<float> BotSpeed;
    std::optional<float> BotMisclickChance;
    std::optional<float> BotTimeoutChance;
    std::optional<std::filesystem::path> ScriptFile;
    std::optional<std::string> Screen;
};

// The options above, read into options (which must outlive the table).
Base::OptionGroup DevelopmentOptionGroup(DevelopmentOptions& options);

bool IsDevelopmentRun(bool developmentOption, const Denovra::Utility::AppVersionProfile& profile);

}  // namespace Maivor::App
