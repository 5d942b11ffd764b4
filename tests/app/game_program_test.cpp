// The game program itself, run headless as a player's machine or CI would run it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "app/startup/startup_wiring.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "game_run.h"
#include "tests/support/command_line_checks.h"
#include "tests/support/display_fixture.h"
#include "tests/support/temp_folder.h"

namespace AppTest {
namespace {

// Every frame from the first is a picture: the loading scene, then the game's first screen, with no
// empty frame at the switch between them.
using GameProgramTest = TestSupport::DisplayFixture;

TEST_F(GameProgramTest, StartsHeadlessRunsThirtyFramesAndExitsCleanly) {
    TestSupport::TempFolder folder("program");
    const auto shots = folder.Path() / "shots";
    const auto data = folder.Path() / "data";
    const GameRun run =
        RunGame("--headless --frames 30 --fixed-dt 0.0333 --screenshot-every 1 --screenshot-dir '" +
                    shots.string() + "' --data-dir '" + data.string() + "'",
                folder.Path() / "output.txt");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    ASSERT_TRUE(std::filesystem::exists(shots / "frame_000030.png")) << run.Output;
    // Each picture drawn over the whole display of this test, and looked at in a few places.
    Engine::Object& canvas = AddCanvas();
    Engine::Object& shown =
        canvas.AddChild(Engine::MakeImage("Frame", {0, 0, 1080, 1920}, Engine::Color::White()));
    Engine::RectTransform::Of(shown).Stretch();
    std::vector<Engine::Sprite> pictures;
    for (int frame = 1; frame <= 30; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06d.png", frame);
        pictures.push_back({(shots / name).string()});
    }
    for (const Engine::Sprite& picture : pictures) {
        shown.GetComponent<Engine::Image>()->SetSprite(&picture);
        Frame();
        bool empty = true;
        for (const Engine::Vector2 point : {Engine::Vector2{100, 100}, {540, 960}, {980, 1800}, {540, 300}})
            empty = empty && PixelAt(point) == Engine::Color::Black();
        EXPECT_FALSE(empty) << picture.Path << " is an empty frame";
    }
    // The loading scene ran its steps: the languages were wired to the store in the data folder.
    ASSERT_EQ(Maivor::App::OpenStorage(data, std::nullopt).Error(), "");
    EXPECT_TRUE(
        Denovra::Utility::EncryptedPlayerPrefs::HasKey(Denovra::Localization::Localization::LanguageKey));
    Denovra::Utility::EncryptedPlayerPrefs::Close();
}

TEST_F(GameProgramTest, BadStartingPointsStopWithAClearMessage) {
    TestSupport::TempFolder folder("program_bad");
    std::ofstream(folder.Path() / "broken.json") << R"({"BundleVersion": "1"})";
    struct Case {
        std::string Arguments;
        std::string Message;
    };
    const Case cases[] = {
        {"--profile '" + (folder.Path() / "broken.json").string() + "'", "BundleVersionCode"},
        {"--profile '" + (folder.Path() / "missing.json").string() + "'", "cannot be read"},
        {"--profile", "--profile: needs a file"},
        {"--no-such-option", "unknown option --no-such-option"},
        {"--frames x", "--frames"},
    };
    for (const Case& c : cases) {
        const GameRun run = RunGame(
            "--headless --frames 1 --data-dir '" + (folder.Path() / "data").string() + "' " + c.Arguments,
            folder.Path() / "output.txt");
        EXPECT_EQ(run.ExitCode, 2) << c.Arguments << "\n" << run.Output;
        EXPECT_NE(run.Output.find(c.Message), std::string::npos) << c.Arguments << "\n" << run.Output;
    }
}

TEST_F(GameProgramTest, HelpListsTheOptionsOfEveryLayerAndABadOneIsNamed) {
    // One option or more of each layer the game reads: its own, development, engine run options, the data
    // folder, the stored preferences, the server link and the wire keys.
    TestSupport::ExpectHelpLists(
        {MAIVOR_GAME_BINARY},
        {"--gallery", "--profile FILE", "--dev", "--bot-speed S", "--screen NAME", "--headless", "--frames N",
         "--safe-area L,T,R,B", "--data-dir DIR", "--prefs-settings FILE", "--server URL", "--settings FILE",
         "--scramble-key K"});
    TestSupport::ExpectRefused({MAIVOR_GAME_BINARY}, {
                                                         {{"--headles"}, "--headles"},
                                                         {{"--bot-misclick", "2"}, "--bot-misclick"},
                                                         {{"--size=big"}, "--size"},
                                                         {{"--data-dir="}, "--data-dir"},
                                                         {{"--server", "ftp://x/"}, "--server"},
                                                         {{"--pass-phrase"}, "--pass-phrase"},
                                                         {{"stray"}, "stray"},
                                                     });
}

}  // namespace
}  // namespace AppTest
