// The game program itself, run headless as a player's machine or CI would run it.
#include <gtest/gtest.h>

#include <fstream>

#include "app/startup/startup_wiring.h"
#include "framework/localization/localization.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "game_run.h"
#include "tests/support/command_line_checks.h"
#include "tests/support/temp_folder.h"

namespace AppTest {
namespace {

TEST(GameProgramTest, StartsHeadlessRunsThirtyFramesAndExitsCleanly) {
    TestSupport::TempFolder folder("program");
    const auto shots = folder.Path() / "shots";
    const auto data = folder.Path() / "data";
    const GameRun run = RunGame(
        "--headless --frames 30 --screenshot-dir '" + shots.string() + "' --data-dir '" + data.string() + "'",
        folder.Path() / "output.txt");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_TRUE(std::filesystem::exists(shots / "frame_000030.png")) << run.Output;
    // The loading scene ran its steps: the languages were wired to the store in the data folder.
    ASSERT_EQ(Maivor::App::OpenStorage(data, std::nullopt).Error(), "");
    EXPECT_TRUE(
        Denovra::Utility::EncryptedPlayerPrefs::HasKey(Denovra::Localization::Localization::LanguageKey));
    Denovra::Utility::EncryptedPlayerPrefs::Close();
}

TEST(GameProgramTest, BadStartingPointsStopWithAClearMessage) {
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

TEST(GameProgramTest, HelpListsTheOptionsOfEveryLayerAndABadOneIsNamed) {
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
