#include "app/startup/game_scene.h"

#include <vector>

#include "app/script/screen_script_binding.h"
#include "app/script/script_player.h"
#include "app/script/window_opener.h"
#include "app/startup/common/game_loader.h"
#include "app/startup/common/global.h"
#include "app/startup/common/scene_catalog.h"
#include "app/startup/startup_wiring.h"
#include "app/startup/utility/app_version_profile_ref.h"
#include "core/rules/assets/presentation_asset.h"
#include "core/rules/table_generator.h"
#include "engine/runtime/log.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/share_dir.h"
#include "engine/sdl/input.h"
#include "engine/sdl/widgets.h"
#include "framework/common_analytics/analytics_helper.h"
#include "framework/common_analytics/analytics_service_link.h"
#include "framework/common_analytics/local_analytics_service.h"
#include "framework/device/vibrator.h"
#include "framework/engine_utility/frame_waiter.h"
#include "framework/localization/localization.h"
#include "framework/network/feedback_collector.h"
#include "framework/network/server_controller.h"
#include "framework/social/platform_game_service.h"
#include "framework/social/social_network_manager.h"
#include "ui/bot/bot_player.h"
#include "ui/common/sound_controller.h"
#include "ui/debug/round_name_drawer.h"
#include "ui/game_assets.h"
#include "ui/kit/art.h"
#include "ui/kit/theme.h"
#include "ui/screen_manager.h"
#include "ui/widgets/cell_grid.h"
#include "ui/window_catalog.h"

namespace Maivor::App {

using namespace Denovra::Utility;

namespace {

constexpr std::size_t MaxFindingsLogged = 20;

void LoadAssets(const GameSceneSetup& setup, GameSceneResources& resources) {
    Core::AssetLoadOptions options;
    options.RunValidation = setup.Development;
    resources.Assets = Core::AssetDatabase::Load(setup.AssetFolder, options);
    const auto& findings = resources.Assets->Findings();
    for (std::size_t i = 0; i < findings.size() && i < MaxFindingsLogged; ++i) {
        if (findings[i].Level == Core::AssetFinding::Severity::Error)
            Engine::Log::Error(findings[i].ToString());
        else
            Engine::Log::Warning(findings[i].ToString());
    }
    if (findings.size() > MaxFindingsLogged)
        Engine::Log::Warning("... and " + std::to_string(findings.size() - MaxFindingsLogged) +
                             " more asset findings");
}

const VibrationConfig* FindVibrationConfig(const Core::AssetDatabase& assets) {
    if (const auto* config = assets.Find<VibrationConfig>("VibrationConfig")) return config;
    const auto all = assets.All<VibrationConfig>();
    if (all.empty()) {
        Engine::Log::Error("No VibrationConfig asset in " + assets.Folder().string() +
                           ": vibration stays off");
        return nullptr;
    }
    return all.front();
}

// Asks the server for the ad interval once, when the game scene starts running. The answer has no use
// in this game; the call opens the first message of the run, which also carries the calls stored by an
// earlier run, so they go out at start instead of waiting for the first score.
class AdIntervalRequest final : public Engine::Component {
  protected:
    void Start() override {
        if (ServerController* server = ServerController::Instance()) server->GetAdInterval([](int) {});
    }
};

// Takes the scene that was there before the game (the loading scene) away at the start of the game's first
// frame. The frame in which the game is switched in still draws the loading picture instead of an empty,
// black one, and the game's first screen is drawn in the frame after.
class PreviousSceneRemover final : public Engine::Component {
  public:
    explicit PreviousSceneRemover(std::vector<Engine::ObjectRef> previous) : _previous(std::move(previous)) {}

  protected:
    void Start() override {
        for (const Engine::ObjectRef& object : _previous)
            if (Engine::Object* live = object.Get()) live->Destroy();
        _previous.clear();
    }

  private:
    std::vector<Engine::ObjectRef> _previous;
};

// The first presentation asset of that type, or nullptr.
const nlohmann::json* FindPresentationAsset(const Core::AssetDatabase& assets, std::string_view type) {
    for (const auto* asset : assets.All<Core::PresentationAsset>())
        if (asset->Type == type) return &asset->Json;
    return nullptr;
}

void AddSound(Engine::Object& game, const GameSceneSetup& setup, const Core::AssetDatabase& assets) {
    auto output =
        setup.OpenAudioDevice ? Common::SoundOutput::OpenDeviceOrSilent() : Common::SoundOutput::Silent();
    const std::filesystem::path folder =
        setup.SoundFolder.empty() ? Engine::ShareDir() / "sounds" : setup.SoundFolder;
    if (output->HasDevice() && output->LoadClips(folder.string()) == 0)
        Engine::Log::Error("Audio: no sounds in " + folder.string() + ": build the target maivor_sounds");
    game.AddChild("Sound Controller")
        .AddComponent<Common::SoundController>(std::move(output),
                                               FindPresentationAsset(assets, "SoundConfig"),
                                               FindPresentationAsset(assets, "AudioMixer"));
}

// One service object below the scene's root.
template <typename T, typename... Args>
T& AddService(Engine::Object& game, const char* name, Args&&... args) {
    return game.AddChild(name).AddComponent<T>(std::forward<Args>(args)...);
}

std::unique_ptr<Common::SceneLoadOperation> BeginGameScene(Engine::Scene& scene, const GameSceneSetup& setup,
                                                           GameSceneResources& resources) {
    auto load = std::make_unique<Common::SceneLoadOperation>();
    // Built dormant, so nothing of the game runs before the switch; the operation owns it until then.
    std::shared_ptr<std::unique_ptr<Engine::Object>> pending =
        std::make_shared<std::unique_ptr<Engine::Object>>(
            Engine::Object::Create(Common::GameLoader::GameSceneName));
    Engine::Object& game = **pending;

    load->AddStep("assets", [&setup, &resources] { LoadAssets(setup, resources); });
    load->AddStep("languages", [&setup, &resources] {
        WireLocalization(setup.AssetFolder / "localization", setup.DeviceLocale);
        // The asset database has read the same tables (its findings logged what it could not read): a
        // copy of them is handed over instead of reading and parsing every table a second time.
        if (resources.Assets && !resources.Assets->Localization().Languages.empty())
            Denovra::Localization::Localization::SetConfigLoader(
                [tables = resources.Assets->Localization()] { return tables; });
        Denovra::Localization::Localization::TryInit();
    });
    load->AddStep("profile", [&game, &scene, &setup] {
        AppVersionProfileRef::SetScene(&scene);
        AppVersionProfileRef::SetProfileAssetLoader(
            [file = setup.ProfileFile]() -> std::optional<AppVersionProfile> {
                Base::Result<AppVersionProfile> read = ReadAppVersionProfile(file);
                if (!read) {
                    Engine::Log::Error(read.Error());
                    return std::nullopt;
                }
                return std::move(*read);
            });
        AddService<AppVersionProfileRef>(game, "App Version Profile", setup.Profile);
        AddService<Common::Global>(game, "Global", setup.Development);
    });
    load->AddStep("server link", [&game, &scene, &setup] {
        // The desktop stand-in for the platform game service; development runs sign in by simulation.
        Denovra::SocialNetwork::SocialNetworkManager::SetPlatformNetwork(
            std::make_unique<Denovra::SocialNetwork::GooglePlayNetwork>(
                std::make_unique<Denovra::SocialNetwork::DesktopGameService>(), setup.Development));
        AddService<Denovra::SocialNetwork::SocialNetworkManager>(game, "Social Network Manager");
        Engine::InputState& input = Engine::InputState::Of(scene);
        input.OnApplicationPause().Add(&Denovra::SocialNetwork::SocialNetworkManager::OnApplicationPause);
        input.OnApplicationFocus().Add(&Denovra::SocialNetwork::SocialNetworkManager::OnApplicationFocus);
        AddService<ServerController>(game, "Server Controller").GetObject().AddComponent<AdIntervalRequest>();
        AddService<FeedbackCollector>(game, "Feedback Collector");
        WireFeedbackSources();
    });
    load->AddStep("frame waiter", [&game] { AddService<FrameWaiter>(game, "Frame Waiter"); });
    load->AddStep("table generator", [&game] { AddService<Core::TableGenerator>(game, "Table Generator"); });
    load->AddStep("analytics", [&game, &setup] {
        Common::LocalAnalyticsService::SetFolder(setup.DataDir);
        Engine::Object& analytics = game.AddChild("Analytics");
        analytics.AddComponent<Common::AnalyticsServiceLink>();
        analytics.AddComponent<Common::AnalyticsHelper>();
    });
    load->AddStep("vibration", [&game, &resources] {
        resources.RumbleInstalled = InstallRumbleVibration();
        AddService<Vibrator>(game, "Vibrator", FindVibrationConfig(*resources.Assets));
    });
    load->AddStep("sound", [&game, &setup, &resources] { AddSound(game, setup, *resources.Assets); });
    // The screen manager joins the scene last: every service it shows windows with is there.
    load->AddStep("screens", [&game, &setup, &resources] {
        UI::Art::SetAssetFolder(setup.AssetFolder);
        UI::GameAssets::Set(resources.Assets.get());
        const auto removals = resources.Assets->All<Core::IconActionAnimationMap>();
        UI::CellGrid::SetDefaultActionAnimationMap(removals.empty() ? nullptr : removals.front());
        Engine::Object& canvas = game.AddChild(Engine::MakeCanvas("UI Canvas"));
        canvas.AddComponent<UI::ScreenManager>(canvas, UI::WindowCatalog(UI::Theme::Default()));
        // The current round's names over every window, where the debug tools are present.
        if (UI::RoundNameDrawer::Shown()) canvas.AddChild(UI::BuildRoundNameDrawer(UI::Theme::Default()));
    });
    // What development and test runs add on top: the automatic player, scripted input, and one window
    // opened for its picture.
    load->AddStep("play aids", [&game, &setup] {
        if (setup.Development) game.AddChild("Bot Player").AddComponent<UI::BotPlayer>(setup.Bot);
        if (setup.Script)
            game.AddChild("Input Script").AddComponent<ScriptPlayer>(*setup.Script, &PerformScriptStep);
        if (setup.Screen) game.AddChild("Window Opener").AddComponent<WindowOpener>(*setup.Screen);
    });
    load->SetActivation([&scene, pending] {
        // Like a single-scene load: whatever the tree held before (the loading scene) goes, once the game
        // runs.
        std::vector<Engine::ObjectRef> previous;
        for (std::size_t i = 0; i < scene.Root().ChildCount(); ++i)
            previous.emplace_back(scene.Root().Child(i));
        (*pending)->AddComponent<PreviousSceneRemover>(std::move(previous));
        scene.Add(std::move(*pending));
    });
    return load;
}

}  // namespace

void RegisterGameScene(GameSceneSetup setup, GameSceneResources& resources) {
    auto shared = std::make_shared<GameSceneSetup>(std::move(setup));
    Common::RegisterScene(Common::GameLoader::GameSceneName, [shared, &resources](Engine::Scene& scene) {
        return BeginGameScene(scene, *shared, resources);
    });
}

}  // namespace Maivor::App
