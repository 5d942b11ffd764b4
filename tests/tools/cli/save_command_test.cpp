/*
 * Checks that a game stored by one run of the program can be rebuilt, inspected and continued by
 * later runs. The simulate command plays rounds into a data directory, save replay rebuilds the
 * game from there, prefs get prints the recorded action log, and simulate then goes on from the
 * same directory. The first run's lines are parsed into rounds and serve as expected values for
 * the later steps. Logs that cannot be read or replayed must end with status 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {
const std::string Cli = MAIVOR_CLI;
const std::string TestAssets = std::string(MAIVOR_SOURCE_DIR) + "/tests/assets";

// Holds the columns of one simulate line that later output is checked against. They stay text
// because they are compared with other printed text.
struct Round {
    std::string Rule;
    std::string Seed;
    std::string Correct;
    std::string Errors;
    std::string Score;
};

std::vector<Round> SimulatedRounds(const std::string& out) {
    std::vector<Round> rounds;
    for (const auto& line : Lines(out)) {
        std::istringstream fields(line);
        std::string index, stage, size, state;
        Round round;
        // Extraction splits at whitespace and must follow the printed column order. Index, stage,
        // size and state are read just to step past them.
        fields >> index >> stage >> round.Rule >> size >> round.Seed >> round.Correct >> round.Errors >>
            round.Score >> state;
        rounds.push_back(round);
    }
    return rounds;
}

class CliSave : public ::testing::Test {
  protected:
    // _data is initialised from _temp, so _temp must stay declared first. GoogleTest builds a new
    // fixture object for each test, so the tests do not share a stored game.
    TestSupport::TempFolder _temp{"cli-save"};
    const std::filesystem::path _data = _temp.Path() / "data";  // made by the first command
};
}  // namespace

TEST_F(CliSave, AStoredGameIsRebuiltInAnotherProcessRoundByRound) {
    const auto played = RunProgram({Cli, "simulate", "--assets", TestAssets, "--seed", "6", "--misclick",
                                    "0.03", "--rounds", "5", "--data-dir", _data.string()});
    ASSERT_EQ(played.Status, 0) << played.Err;
    const auto rounds = SimulatedRounds(played.Out);
    ASSERT_EQ(rounds.size(), 5u);

    const auto replay =
        RunProgram({Cli, "save", "replay", "--assets", TestAssets, "--data-dir", _data.string()});
    ASSERT_EQ(replay.Status, 0) << replay.Err;
    const auto lines = Lines(replay.Out);
    // Six summary lines come before one line per round, so this makes lines[6 + i] valid below.
    ASSERT_GE(lines.size(), 6u + 5u) << replay.Out;
    // Five rounds are finished, so the game stands at the sixth.
    EXPECT_EQ(lines[0], "round: 6");
    // The score column is a running total, so the last round holds the whole score. Errors are
    // counted per round and have to be added up below.
    EXPECT_EQ(lines[3], "score: " + rounds.back().Score);
    EXPECT_EQ(lines[5], "state: Playing");
    int totalErrors = 0;
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        SCOPED_TRACE("round " + std::to_string(i + 1));
        const std::string& line = lines[6 + i];
        // The comma closes the number, so errors 1 does not match errors 12.
        EXPECT_NE(line.find("correct " + rounds[i].Correct + ", errors " + rounds[i].Errors + ","),
                  std::string::npos)
            << line;
        totalErrors += std::stoi(rounds[i].Errors);
    }
    EXPECT_EQ(lines[4], "errors: " + std::to_string(totalErrors));

    // The tables come back from the recorded seeds.
    const auto log = RunProgram({Cli, "prefs", "get", "Game.Actions", "--data-dir", _data.string()});
    ASSERT_EQ(log.Status, 0) << log.Err;
    std::string base64 = log.Out;
    // The printed value carries quotation marks, which are not Base64 characters.
    std::erase(base64, '"');
    const auto decoded = RunProgram({Cli, "save", "decode"}, base64);
    ASSERT_EQ(decoded.Status, 0) << decoded.Err;
    std::vector<std::string> seeds;
    // The prefix has 35 characters and the line ends in a space and a brace, which makes 37 to
    // drop. A line of 39 characters leaves a two-digit seed.
    for (const auto& line : Lines(decoded.Out))
        if (line.rfind("{ GenerateTableAction: TableSeed = ", 0) == 0)
            seeds.push_back(line.substr(35, line.size() - 37));
    // Five seeds for five rounds: the sixth round has no recorded table yet.
    ASSERT_EQ(seeds.size(), rounds.size());
    for (std::size_t i = 0; i < rounds.size(); ++i) EXPECT_EQ(seeds[i], rounds[i].Seed);

    // And the game goes on from the store in a third process.
    const auto resumed = RunProgram({Cli, "simulate", "--assets", TestAssets, "--seed", "6", "--rounds", "2",
                                     "--data-dir", _data.string(), "--continue"});
    ASSERT_EQ(resumed.Status, 0) << resumed.Err;
    ASSERT_FALSE(resumed.Out.empty());
    // The first column is the round index, so the resumed run must start at round 6 and not at 1.
    EXPECT_EQ(resumed.Out.substr(0, 2), "6 ");
}

TEST_F(CliSave, UnreadableLogsGetTheirErrorAndStatusTwo) {
    // The first text fails as Base64; the other two pass that step and fail while their actions
    // are read.
    const struct {
        std::string Input;
        std::string Error;
    } cases[] = {{"not base64", "not Base64"},
                 {"AAAAAA==", "Unknown action type"},
                 {"BQAAAA==", "Unable to read beyond the end of the stream."}};
    for (const auto& c : cases) {
        // Both actions must report the same error for the same log; replay also needs the assets.
        for (const char* action : {"decode", "replay"}) {
            std::vector<std::string> command{Cli, "save", action};
            if (std::string(action) == "replay") command.insert(command.end(), {"--assets", TestAssets});
            const auto result = RunProgram(command, c.Input);
            EXPECT_EQ(result.Status, 2) << action << " " << c.Input;
            EXPECT_TRUE(result.Out.empty());
            EXPECT_NE(result.Err.find(c.Error), std::string::npos) << result.Err;
        }
    }
    // A log that reads but that the game could not have recorded (a tap before the round's table).
    const auto damaged = RunProgram({Cli, "save", "replay", "--assets", TestAssets},
                                    "BAAAAAAAAAAAAAAAAAAAAP7///8BAAAAAAAAAAAAAAAAAAAA");
    EXPECT_EQ(damaged.Status, 2);
    EXPECT_TRUE(damaged.Out.empty());
    EXPECT_EQ(Lines(damaged.Err).size(), 1u) << damaged.Err;
    EXPECT_NE(damaged.Err.find("The saved game is damaged"), std::string::npos) << damaged.Err;
    // A replay without assets, and --continue with neither assets nor a data directory, count as
    // bad input.
    EXPECT_EQ(RunProgram({Cli, "save", "replay", "--data-dir", _data.string()}).Status, 2);
    EXPECT_EQ(RunProgram({Cli, "simulate", "--continue"}).Status, 2);
}
