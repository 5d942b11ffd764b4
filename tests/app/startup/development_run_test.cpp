// Development behaviour belongs to development runs (--dev, or the development profile), whatever the
// build: a release run of the same program does without it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "tests/app/game_run.h"
#include "tests/support/temp_folder.h"

namespace AppTest {
namespace {

const std::filesystem::path Source = MAIVOR_SOURCE_DIR;

TEST(DevelopmentRunTest, AssetsAreValidatedAtLoadOnlyInDevelopmentRuns) {
    TestSupport::TempFolder folder("development_run");
    const auto assets = folder.Path() / "assets";
    std::filesystem::copy(Source / "assets", assets, std::filesystem::copy_options::recursive);
    // An authoring slip that only the validation notices: the bat has no pre-level animation.
    const auto bat = assets / "icons" / "bat.json";
    const std::string text =
        std::regex_replace(ReadText(bat), std::regex("\"PreLevelAnimation\": \"turn\","), "");
    ASSERT_NE(text, ReadText(bat));
    std::ofstream(bat) << text;

    struct Case {
        std::string Arguments;
        bool Development;
    };
    const Case cases[] = {
        {"", false},
        {"--dev", true},
        {"--profile " + Quoted(Source / "settings" / "profile.dev.json"), true},
    };
    for (const Case& c : cases) {
        const GameRun run = RunGame("--headless --frames 5 --fixed-dt 0.0333 --assets " + Quoted(assets) +
                                        " --data-dir " + Quoted(folder.Path() / "data") + " " + c.Arguments,
                                    folder.Path() / "output.txt");
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_EQ(run.Output.find("PreLevelAnimation is not set in icon") != std::string::npos, c.Development)
            << c.Arguments << "\n"
            << run.Output;
    }
}

}  // namespace
}  // namespace AppTest
