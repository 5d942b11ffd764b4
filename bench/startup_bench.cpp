// From start-up to the first frame that shows the main menu, in-process and headless: the loading scene,
// the staged load of the game scene (assets, languages, services, sound, screens) and the frames until the
// main menu is drawn. The first start of the process pays for fonts, pictures and language tables; the
// later ones find them cached. Counter: frames to the main menu.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "app/startup/common/loading_scene.h"
#include "app/startup/common/scene_catalog.h"
#include "app/startup/game_scene.h"
#include "app/startup/startup_wiring.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/display.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "headless_display.h"
#include "ui/screen_manager.h"

namespace {

struct Platform {
    std::filesystem::path Data;
    std::unique_ptr<Engine::Display> Output;

    Platform() {
        std::string pattern = (std::filesystem::temp_directory_path() / "maivor-startup-XXXXXX").string();
        Data = mkdtemp(pattern.data());
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        if (const Base::Result<void> opened = Maivor::App::OpenStorage(Data, std::nullopt); !opened)
            Engine::Log::Error(opened.Error());
        Output = Bench::OpenHeadlessDisplay(540, 1170);
    }
    ~Platform() {
        Output.reset();
        Denovra::Utility::EncryptedPlayerPrefs::Close();
        std::filesystem::remove_all(Data);
    }
};

Platform& ThePlatform() {
    static Platform platform;
    return platform;
}

// One start: a fresh scene from the loading scene to the first drawn frame of the main menu.
int StartToMainMenu() {
    Platform& platform = ThePlatform();
    Maivor::App::GameSceneResources resources;
    Maivor::App::GameSceneSetup setup;
    setup.AssetFolder = MAIVOR_SOURCE_DIR "/assets";
    setup.DataDir = platform.Data;
    setup.ProfileFile = MAIVOR_SOURCE_DIR "/settings/profile.json";
    setup.OpenAudioDevice = false;
    Maivor::App::RegisterGameScene(std::move(setup), resources);
    int frames = 0;
    {
        Engine::Scene scene;
        scene.SetFixedDeltaTime(1.0f / 30);
        scene.Add(Maivor::Common::BuildLoadingScene());
        while (frames < 300) {
            scene.Frame();
            platform.Output->RenderFrame();
            ++frames;
            const auto* screen = Maivor::UI::ScreenManager::CurrentScreen();
            if (screen && screen->Type == Maivor::UI::ScreenType::MainMenu) break;
        }
    }
    Maivor::Common::ClearScenes();
    return frames;
}

void BM_FirstStartToMainMenu(benchmark::State& state) {
    for (auto _ : state) state.counters["frames"] = StartToMainMenu();
}
// Registered first, with one iteration: the process's first start.
BENCHMARK(BM_FirstStartToMainMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartToMainMenu(benchmark::State& state) {
    for (auto _ : state) state.counters["frames"] = StartToMainMenu();
}
BENCHMARK(BM_StartToMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
