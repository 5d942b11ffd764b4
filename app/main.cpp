// maivor: the game. Start-up, in order:
//   1. the command line, read once through one table of every layer's options; the framework hooks
//   2. the data folder (--data-dir, else the platform's), the app profile (--profile, --dev), the server
//      link's profile and the wire keys from it
//   3. the stored preferences in the data folder
//   4. the global random generator: --seed N, else a seed that differs from launch to launch
//   5. the loading scene, which loads the game scene step by step behind its progress bar (game_scene.h)
// --gallery and --character-sheet show those pages instead of the game.
#include <iostream>

#include "app/character_sheet.h"
#include "app/gallery.h"
#include "app/script/window_names.h"
#include "app/startup/app_options.h"
#include "app/startup/common/loading_scene.h"
#include "app/startup/development_run.h"
#include "app/startup/game_scene.h"
#include "app/startup/startup_wiring.h"
#include "app/startup/utility/app_version_profile.h"
#include "engine/runtime/application.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/data_dir.h"
#include "engine/runtime/random.h"
#include "engine/runtime/url_opener.h"
#include "engine/sdl/app_loop.h"
#include "engine/sdl/browser.h"
#include "framework/engine_utility/framework_hooks.h"
#include "framework/social/client_profile.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "framework/storage/storage_options.h"
#include "shared/rpc_message_utility.h"
#include "shared/wire_keys.h"
#include "ui/common/presentation_random.h"

namespace {

// Seconds of real time one read of the clock takes in a fixed-step run: a seed-search slice of 10 ms is
// 20 reads.
constexpr double SteppedRealTimePerRead = 0.0005;

int Fail(const std::string& message, int code) {
    std::cerr << "maivor: " << message << "\n";
    return code;
}

int ShowCharacterSheet(const Engine::RunOptions& options, const std::filesystem::path& folder) {
    const auto assets = Maivor::Core::AssetDatabase::Load(folder);
    if (assets->ErrorCount() > 0) {
        for (const auto& finding : assets->Findings()) std::cerr << finding.ToString() << "\n";
        return Fail("the assets in " + folder.string() + " have errors", 1);
    }
    return Engine::RunApplication(
        options, [&assets](Engine::Scene& scene) { scene.Add(Maivor::App::BuildCharacterSheet(*assets)); });
}

// Where the command line goes: one target per layer.
struct CommandLine {
    Engine::RunOptions Run;
    std::optional<std::filesystem::path> DataDir;
    Maivor::App::AppOptions App;
    Maivor::App::DevelopmentOptions Development;
    std::optional<std::string> ServerUrl;
    std::optional<std::filesystem::path> PrefsSettingsFile;
    Ostrane::WireKeyOptions Keys;
};

Base::OptionTable OptionTable(CommandLine& line) {
    Base::OptionTable table(
        "usage: maivor [options]\n"
        "  the game\n");
    table.Add(Maivor::App::AppOptionGroup(line.App));
    table.Add(Maivor::App::DevelopmentOptionGroup(line.Development));
    table.Add(Engine::RunOptionGroup(line.Run));
    table.Add(Engine::DataDirOptionGroup(line.DataDir));
    table.Add(Denovra::Utility::StorageOptionGroup(line.PrefsSettingsFile));
    table.Add(Denovra::Utility::ClientProfileOptionGroup(line.ServerUrl));
    table.Add(Ostrane::WireKeyOptionGroup(line.Keys));
    return table;
}

// The automatic player's settings, the script and the window to open; or what is wrong with them.
Base::Result<void> SetPlayAids(const Maivor::App::DevelopmentOptions& app,
                               Maivor::App::GameSceneSetup& setup) {
    if ((app.BotSpeed || app.BotMisclickChance || app.BotTimeoutChance) && !setup.Development)
        std::cerr
            << "maivor: the automatic player plays only in development runs (--dev); --bot-* is ignored\n";
    if (app.BotSpeed) setup.Bot.Speed = *app.BotSpeed;
    if (app.BotMisclickChance) setup.Bot.MisclickChance = *app.BotMisclickChance;
    if (app.BotTimeoutChance) setup.Bot.TimeOutChance = *app.BotTimeoutChance;
    if (app.ScriptFile) {
        Base::Result<Maivor::App::InputScript> script =
            Maivor::App::ReadInputScript(app.ScriptFile->string());
        if (!script) return Base::Fail(script.Error());
        setup.Script = std::move(*script);
    }
    if (app.Screen) {
        const auto window = Maivor::App::FindWindow(*app.Screen);
        if (!window) {
            std::string names;
            for (const auto& known : Maivor::App::WindowNames())
                names += (names.empty() ? "\"" : ", \"") + std::string(known.Name) + "\"";
            return Base::Fail("--screen: no window is named \"" + *app.Screen + "\"; the windows are " +
                              names);
        }
        setup.Screen = *window;
    }
    return Base::Success();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace Maivor::App;
    CommandLine line;
    const Base::OptionTable table = OptionTable(line);
    const Base::Result<Base::CommandLine> parsed = table.Parse(argc, argv);
    if (!parsed) return Fail(parsed.Error(), 2);
    if (parsed->HelpAsked) {
        std::cout << table.Help();
        return 0;
    }
    const Engine::RunOptions& options = line.Run;
    const AppOptions& app = line.App;
    Denovra::Utility::InstallFrameworkHooks();
    const std::filesystem::path assetFolder = app.AssetFolder.value_or(BundledAssetFolder());

    if (app.Gallery)
        return Engine::RunApplication(options, [](Engine::Scene& scene) { scene.Add(BuildWidgetGallery()); });
    if (app.CharacterSheet) return ShowCharacterSheet(options, assetFolder);

    const Base::Result<std::filesystem::path> dataDir = Engine::ResolveDataDir(line.DataDir);
    if (!dataDir) return Fail(dataDir.Error(), 2);

    const std::filesystem::path profileFile = app.ProfileFile.value_or(
        line.Development.Development ? DevelopmentProfileFile() : ReleaseProfileFile());
    const Base::Result<Denovra::Utility::AppVersionProfile> profile =
        Denovra::Utility::ReadAppVersionProfile(profileFile);
    if (!profile) return Fail(profile.Error(), 2);
    Base::Result<Denovra::Utility::ClientProfile> client =
        Denovra::Utility::ResolveClientProfile(profileFile, line.ServerUrl);
    if (!client) return Fail(client.Error(), 2);
    Denovra::Utility::ClientProfile::Install(std::move(*client));
    const Base::Result<Ostrane::WireKeys> keys = Ostrane::ResolveWireKeys(line.Keys);
    if (!keys) return Fail(keys.Error(), 2);
    Denovra::Utility::RpcMessageUtility::SetKeys(*keys);

    if (const Base::Result<void> opened = OpenStorage(*dataDir, line.PrefsSettingsFile); !opened)
        return Fail(opened.Error(), 1);

    if (!options.Seed) Engine::Random::InitState(VaryingSeed());
    // With a fixed frame time, real time is stepped as well: each read of the clock moves it on by a fixed
    // amount, so the work cut into real-time slices (the seed search) does the same in every run, on any
    // machine and under any load. Dates start at the real moment of the start.
    const std::int64_t startTicks = Engine::Clock::UtcNowTicks();
    Engine::ManualTimeSource steppedTime(startTicks);
    steppedTime.SetLocalOffsetTicks(Engine::Clock::Source().LocalOffsetTicks(startTicks));
    steppedTime.SetAdvancePerRead(SteppedRealTimePerRead);
    if (options.FixedDeltaTime > 0) Engine::Clock::Install(&steppedTime);
    // The presentation's own choices (which clip, which colour) follow the seed too, apart from the game's.
    Maivor::Common::PresentationRandom::Seed(options.Seed ? *options.Seed : VaryingSeed());

    GameSceneResources resources;
    GameSceneSetup setup;
    setup.AssetFolder = assetFolder;
    setup.DataDir = *dataDir;
    setup.Profile = *profile;
    setup.ProfileFile = profileFile;
    setup.Development = IsDevelopmentRun(line.Development.Development, *profile);
    Engine::Application::SetIsEditor(setup.Development);
    if (const Base::Result<void> aids = SetPlayAids(line.Development, setup); !aids)
        return Fail(aids.Error(), 2);
    setup.DeviceLocale = DeviceLocale;
    setup.OpenAudioDevice = !options.Headless;
    // A run with a display hands addresses (the store page) to the platform's browser; a headless run
    // only logs them.
    if (!options.Headless) Engine::UrlOpener::Install(&Engine::OpenUrlInBrowser);
    RegisterGameScene(std::move(setup), resources);
    const int code = Engine::RunApplication(
        options, [](Engine::Scene& scene) { scene.Add(Maivor::Common::BuildLoadingScene()); });
    ReleaseRumbleVibration();
    Engine::UrlOpener::Install(nullptr);
    Denovra::Utility::EncryptedPlayerPrefs::Close();
    Engine::Clock::Install(nullptr);
    return code;
}
