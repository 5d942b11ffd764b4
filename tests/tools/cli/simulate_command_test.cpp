/*
 * Checks the simulate command, which plays a game from a seed and prints one line per round,
 * ending in the game's state. The same seed must give the same lines, a player without misclicks
 * must win, and one with a misclick chance of 0.5 must lose. Bad arguments give status 2 and an
 * asset folder with errors gives status 1, both without output.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {
const std::string Cli = MAIVOR_CLI;
const std::string TestAssets = std::string(MAIVOR_SOURCE_DIR) + "/tests/assets";

// Takes the last word of the last line. Without a space rfind gives npos, and npos + 1 wraps to 0,
// so the whole line is returned. No output gives an empty string, which matches none of the
// expected states.
std::string LastState(const std::string& out) {
    const auto lines = Lines(out);
    return lines.empty() ? "" : lines.back().substr(lines.back().rfind(' ') + 1);
}
}  // namespace

TEST(CliSimulate, ACarefulPlayerWinsEveryStageAndACarelessOneLoses) {
    for (const char* seed : {"1", "2", "3", "4", "5"}) {
        const auto careful = RunProgram({Cli, "simulate", "--assets", TestAssets, "--seed", seed});
        ASSERT_EQ(careful.Status, 0) << careful.Err;
        EXPECT_EQ(LastState(careful.Out), "WonWholeGame") << careful.Out;
        // Every line: round, stage, rule, size, seed, correct acts, errors, score, state.
        for (const auto& line : Lines(careful.Out)) {
            std::istringstream fields(line);
            int round, stage, seedValue, correct, errors, score;
            std::string rule, size, state;
            // Extraction fails when a column is missing or is not a number where one is expected,
            // so this checks the line's layout as well as reading it.
            ASSERT_TRUE(fields >> round >> stage >> rule >> size >> seedValue >> correct >> errors >> score >>
                        state)
                << line;
            EXPECT_EQ(errors, 0) << line;
        }
        const auto careless =
            RunProgram({Cli, "simulate", "--assets", TestAssets, "--seed", seed, "--misclick", "0.5"});
        const std::string lost = LastState(careless.Out);
        EXPECT_TRUE(lost == "LostByAction" || lost == "LostByTime") << careless.Out;
    }
}

TEST(CliSimulate, TheSameSeedPrintsTheSameLines) {
    const std::vector<std::string> command{Cli,      "simulate", "--assets",   TestAssets,
                                           "--seed", "11",       "--misclick", "0.05"};
    const auto first = RunProgram(command), second = RunProgram(command);
    EXPECT_EQ(first.Out, second.Out);
    // Two empty outputs would be equal too, so the run must have printed something.
    EXPECT_FALSE(first.Out.empty());
    const auto limited =
        RunProgram({Cli, "simulate", "--assets", TestAssets, "--seed", "11", "--rounds", "2"});
    // This run leaves out --misclick, so the limit, not a loss, ends the output after two lines.
    EXPECT_EQ(Lines(limited.Out).size(), 2u);
}

TEST(CliSimulate, BadArgumentsGetStatusTwo) {
    // A misclick chance of 2 is above the range of a probability. Zero rounds, a seed that is not
    // a number, a folder that does not exist and a stray argument are refused the same way.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--misclick", "2"}, {"--seed", "x"}, {"--rounds", "0"}, {"--assets", "/nowhere"}, {"extra"}}) {
        std::vector<std::string> command{Cli, "simulate"};
        command.insert(command.end(), args.begin(), args.end());
        const auto result = RunProgram(command);
        EXPECT_EQ(result.Status, 2) << args[0];
        EXPECT_TRUE(result.Out.empty());
    }
}

// An asset folder that exists but cannot make a game is a failure at run time, not bad input.
TEST(CliSimulate, AnAssetFolderWithErrorsGetsStatusOne) {
    TestSupport::TempFolder folder("cli-simulate");
    // The stream closes at the end of the statement, so the file is complete before the program
    // starts.
    std::ofstream(folder.Path() / "icons.json")
        << R"([{"type": "CardIcon", "name": "Ghost", "Categories": ["Nope"]}])";
    const auto result = RunProgram({Cli, "simulate", "--assets", folder.Path().string()});
    EXPECT_EQ(result.Status, 1);
    EXPECT_TRUE(result.Out.empty());
    EXPECT_NE(result.Err.find("has errors or no GameConfig"), std::string::npos) << result.Err;
}
