// The game screen as a player sees it: the bundled game on a tall phone (1080 × 2340 units, 19.5:9), mid-way
// through the round of the smallest and of the largest table, in English and in Russian. The pictures go to
// the build's screenshot folder for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/play/game.h"
#include "core/rules/assets/asset_database.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "tests/support/game_fixture.h"
#include "tests/support/ui_fixture.h"
#include "tests/ui/screens/screen_flow.h"
#include "tests/ui/screens/window_reading.h"
#include "ui/kit/theme.h"
#include "ui/screen_manager.h"
#include "ui/screens/game_screen.h"
#include "ui/widgets/cell.h"
#include "ui/widgets/cell_grid.h"
#include "ui/widgets/progress_bar_game_timer.h"
#include "ui/widgets/rule_display.h"

namespace {

using namespace Maivor;
using namespace Maivor::UI;
using Denovra::Localization::Localization;

struct TableSize {
    int Width;
    int Height;
};

class GameScreenLook : public UiTesting::UiFixture, public ::testing::WithParamInterface<TableSize> {
  protected:
    void SetUp() override {
        Open(TallPhoneWidth, TallPhoneHeight);
        assets = Core::AssetDatabase::Load(std::filesystem::path(MAIVOR_SOURCE_DIR) / "assets");
        ASSERT_EQ(assets->ErrorCount(), 0);
        UseGameLanguages();
        CellGrid::SetDefaultActionAnimationMap(assets->All<Core::IconActionAnimationMap>().front());
    }
    void TearDown() override {
        CellGrid::SetDefaultActionAnimationMap(nullptr);
        UiFixture::TearDown();
    }

    // Plays won rounds until the table is width × height, then starts that round.
    Core::Game& GameAtTable(int width, int height) {
        Core::Game& game = Core::Game::Create<Core::Game>(assets->Config()->InitialRounds, *assets->Config());
        for (int round = 0; round < 20; ++round) {
            game.NextRound();
            for (int seed = 1; seed < 200; ++seed) {
                game.GenerateTable(seed);
                if (!Core::GameTesting::NamedBy(*game.Table, *game.CurrentRule()).empty()) break;
            }
            if (game.Table->Width() == width && game.Table->Height() == height) return game;
            Core::GameTesting::WinRound(game);
        }
        ADD_FAILURE() << "no round with a " << width << " × " << height << " table";
        return game;
    }

    Theme theme;
    std::unique_ptr<Core::AssetDatabase> assets;
};

TEST_P(GameScreenLook, MidRoundOnATallPhoneInEnglishAndRussian) {
    const TableSize size = GetParam();
    Core::Game& game = GameAtTable(size.Width, size.Height);
    Engine::Object& canvas = AddCanvas();
    canvas.GetComponent<Engine::Canvas>()->ReferenceResolution = {1080, 2340};
    canvas.AddComponent<ScreenManager>(canvas, UiTesting::GameFlowConfig(theme));
    Frame();
    ScreenManager::ShowScreen(ScreenType::Game);
    Frames(40);  // the page flip has turned away
    Engine::Object& root = *ScreenManager::Instance()->ExistingWindow(ScreenType::Game);
    auto& screen = *root.GetComponent<GameScreen>();
    ASSERT_EQ(ScreenManager::CurrentScreen()->Screen, &screen);

    // One card taken away correctly, one wrong: a removal under way and a life burning.
    const auto named = Core::GameTesting::NamedBy(*game.Table, *game.CurrentRule());
    ASSERT_FALSE(named.empty());
    GameScreen::TryAct(Core::PlayerAction::Click, named[0].first, named[0].second);
    const auto wrong = Core::GameTesting::CellsOfNoRule(game);
    if (!wrong.empty()) GameScreen::TryAct(Core::PlayerAction::Click, wrong[0].first, wrong[0].second);
    Frames(24);  // the rule line has faded in again; a lost life still burns

    CellGrid& grid = *screen.Grid();
    ASSERT_EQ(grid.Width(), size.Width);
    ASSERT_EQ(grid.Height(), size.Height);
    // Every cell fits the screen's width, and the grid is taller than on a 16:9 phone.
    const Engine::Rect first = Engine::RectTransform::Of(grid.CellAt(0, 0)->GetObject()).WorldRect();
    const Engine::Rect last =
        Engine::RectTransform::Of(grid.CellAt(size.Width - 1, size.Height - 1)->GetObject()).WorldRect();
    EXPECT_GE(first.X, 0);
    EXPECT_LE(last.Right(), 1080);
    EXPECT_GT(first.Width, 140);
    // No quiet band between the rule line and the grid: the rule card stands right above the cells, and
    // the two together sit midway between the time bar and the buttons, or the bottom of the screen when a
    // round of taps only hides them.
    const Engine::Rect rule = Engine::RectTransform::Of(screen.Rule()->GetObject()).WorldRect();
    const Engine::Rect bar =
        Engine::RectTransform::Of(Testing::Find<ProgressBarGameTimer>(root)->GetObject()).WorldRect();
    const float below = screen.ShakeButton()->ActiveInHierarchy()
                            ? Engine::RectTransform::Of(*screen.ShakeButton()).WorldRect().Y
                            : Engine::RectTransform::Of(root).WorldRect().Bottom();
    EXPECT_LE(first.Y - rule.Bottom(), theme.Gap + 0.5f);
    EXPECT_NEAR((rule.Y + last.Bottom()) / 2, (bar.Bottom() + below) / 2, 0.05f * first.Height);
    // Every card's number is a fixed share of the card high, fits its line, and lies inside the card; on
    // a phone 540 pixels wide even the largest table's figures are drawn at a size that reads at a glance.
    constexpr float ReadableNumberPixels = 20;
    const float pixelsPerUnit =
        canvas.GetComponent<Engine::Canvas>()->ScaleFor(TallPhoneWidth, TallPhoneHeight);
    for (int x = 0; x < size.Width; ++x)
        for (int y = 0; y < size.Height; ++y) {
            const Cell& cell = *grid.CellAt(x, y);
            // The card as drawn: a card popping in or fading out is scaled with its number.
            Engine::Text& number = *cell.NumberLabel();
            const Engine::Rect card = Engine::RectTransform::Of(*number.GetObject().Parent()).WorldRect();
            const Engine::Rect box = Engine::RectTransform::Of(number.GetObject()).WorldRect();
            SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
            EXPECT_NEAR(box.Height, Cell::NumberHeight * card.Height, 0.5f);
            EXPECT_GE(number.FontSize() * pixelsPerUnit, ReadableNumberPixels);
            // The line fits the box at rest; a scaled card stretches the laid-out glyphs with it.
            const float scale = box.Height / (Cell::NumberHeight * cell.Side());
            EXPECT_LE(number.PreferredHeight() * scale, box.Height + 0.5f);
            EXPECT_LE(number.PreferredWidth() * scale, box.Width + 0.5f);
            EXPECT_GT(box.X, card.X);
            EXPECT_GT(box.Y, card.Y);
            EXPECT_LT(box.Right(), card.Right());
            EXPECT_LT(box.Bottom(), card.Bottom());
        }
    const std::string name =
        "game_screen_" + std::to_string(size.Width) + "x" + std::to_string(size.Height) + "_";
    Screenshot(name + "en");

    SetLanguage("Russian");
    root.SetActive(false);
    root.SetActive(true);
    Frames(24);
    Screenshot(name + "ru");
}

INSTANTIATE_TEST_SUITE_P(SmallestAndLargestTable, GameScreenLook,
                         ::testing::Values(TableSize{3, 4}, TableSize{6, 8}), [](const auto& info) {
                             return std::to_string(info.param.Width) + "x" +
                                    std::to_string(info.param.Height);
                         });

}  // namespace
