// One frame of the game screen mid-round, headless on the software renderer at 540 × 960: the bundled
// game's largest table (6 × 8 cells, every character breathing), the timers running, the rule line and the
// lives. Counters: heap allocations per warm frame, and the frames measured.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "allocation_counter.h"
#include "core/play/game.h"
#include "core/rules/assets/asset_database.h"
#include "core/rules/table.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/object_template.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/display.h"
#include "engine/sdl/input.h"
#include "engine/sdl/widgets.h"
#include "framework/localization/localization.h"
#include "headless_display.h"
#include "ui/kit/theme.h"
#include "ui/page_flipper.h"
#include "ui/screen_manager.h"
#include "ui/screens/game_screen.h"
#include "ui/widgets/cell_grid.h"

namespace {

using namespace Engine;
using namespace Maivor;
using Denovra::Localization::Localization;

// Clears the rule in force: every card it names for a tap rule, one act otherwise.
void ClearRule(Core::Game& game) {
    Core::Rule& rule = *game.CurrentRule();
    if (rule.Action != Core::PlayerAction::Click) {
        game.TryAct(rule.Action, 0, 0);
        return;
    }
    for (int x = 0; x < game.Table->Width(); ++x)
        for (int y = 0; y < game.Table->Height(); ++y)
            if (const Core::Card* card = (*game.Table)(x, y); card && rule.IsSatisfying(card))
                game.TryAct(Core::PlayerAction::Click, x, y);
}

// Starts rounds, winning each, until the table is 6 × 8.
bool ReachLargestTable(Core::Game& game) {
    for (int round = 0; round < 20; ++round) {
        game.NextRound();
        game.GenerateTable(round + 1);
        if (game.Table->Width() == 6 && game.Table->Height() == 8) return true;
        for (int guard = 0; guard < 200 && game.State == Core::GameState::Playing; ++guard) ClearRule(game);
    }
    return false;
}

struct Screen {
    ManualTimeSource Time;
    std::unique_ptr<Core::AssetDatabase> Assets;
    std::unique_ptr<Display> Output;
    std::unique_ptr<Scene> World;
    Core::Game* Game = nullptr;
    UI::Theme Look;

    Screen() {
        Clock::Install(&Time);
        Assets = Core::AssetDatabase::Load(std::filesystem::path(MAIVOR_SOURCE_DIR) / "assets");
        Localization::ResetForTests();
        Localization::SetConfigLoader([this] { return Assets->Localization(); });
        Localization::TryInit();
        UI::CellGrid::SetDefaultActionAnimationMap(Assets->All<Core::IconActionAnimationMap>().front());
        Output = Bench::OpenHeadlessDisplay();
        World = std::make_unique<Scene>();
        World->SetFixedDeltaTime(1.0f / 30);
        Game = &Core::Game::Create<Core::Game>(Assets->Config()->InitialRounds, *Assets->Config());
        if (!ReachLargestTable(*Game)) throw std::runtime_error("no round with a 6 × 8 table");
        Object& canvas = World->Add(MakeCanvas());
        UI::ScreenManagerConfig config;
        config.FirstScreen = UI::ScreenType::Game;
        config.PageFlipperTemplate = ObjectTemplate([this] { return UI::BuildPageFlipper(Look); });
        config.ScreenTemplates.push_back(
            {UI::ScreenType::Game, ObjectTemplate([this] { return UI::BuildGameScreen(Look); })});
        canvas.AddComponent<UI::ScreenManager>(canvas, std::move(config));
    }
    ~Screen() {
        World.reset();
        Output.reset();
        UI::CellGrid::SetDefaultActionAnimationMap(nullptr);
        Localization::ResetForTests();
        Clock::Install(nullptr);
    }

    void Frame() {
        // The round never runs out: the clock keeps moving and the timers keep redrawing.
        if (Game->TimeRemaining < 10) Game->TimeRemaining = static_cast<float>(Game->TotalRoundTime);
        InputState::Of(*World).BeginFrame();
        Time.Advance(1.0 / 30);
        World->Frame();
        Output->RenderFrame();
    }
};

void BM_GameScreenMidRound(benchmark::State& state) {
    Screen screen;
    // Warm: the page flip over, every picture rasterised at its size, every glyph of the timers cached.
    for (int i = 0; i < 400; ++i) screen.Frame();
    if (!UI::ScreenManager::CurrentScreen() || UI::ScreenManager::IsChangingScreen())
        state.SkipWithError("no game screen");
    const std::size_t madeBefore = screen.Output->Sprites().MadeCount();
    Bench::RunFramesCountingAllocations(state, [&] { screen.Frame(); });
    // Pictures made in measured frames: more than none means the picture cache is too small for the screen.
    state.counters["pictures_made"] = static_cast<double>(screen.Output->Sprites().MadeCount() - madeBefore);
    state.counters["picture_MB"] = static_cast<double>(screen.Output->Sprites().Bytes()) / (1 << 20);
    state.counters["cells"] = screen.Game->Table->Width() * screen.Game->Table->Height();
}
BENCHMARK(BM_GameScreenMidRound)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
