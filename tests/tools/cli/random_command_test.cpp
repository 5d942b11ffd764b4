/*
 * Runs the command-line program and checks two of its commands by exit status, output and error
 * text. The random command is compared with stored reference draws. Its output then supplies the
 * expected values for the table command, which must consume the same seeded sequence cell by cell.
 * The table tests hand over a JSON request as input and name an asset folder on the command line.
 * Status 0 means success, 2 means bad input, and 1 means an asset folder that loads with errors.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/run_program.h"
#include "tests/support/subtractive_reference.h"
#include "tests/support/temp_folder.h"

namespace {
const std::string Cli = MAIVOR_CLI;
const std::string TestAssets = std::string(MAIVOR_SOURCE_DIR) + "/tests/assets";

}  // namespace

// Seeds are run twice: with a limit of 10 as third argument the command prints integers, without
// it doubles. The counts come from the reference itself, so the number of draws compared follows
// the stored data.
TEST(CliRandom, EqualsTheReferenceDrawsForEverySeed) {
    const auto reference = TestSupport::LoadSubtractiveReference();
    // An empty reference would let the loop below run zero times and the test pass without
    // comparing anything.
    ASSERT_FALSE(reference.empty());
    for (const auto& [seed, draws] : reference) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto next =
            RunProgram({Cli, "random", std::to_string(seed), std::to_string(draws.Next10.size()), "10"});
        ASSERT_EQ(next.Status, 0) << next.Err;
        std::vector<std::string> expected;
        for (const std::int32_t value : draws.Next10) expected.push_back(std::to_string(value));
        // Whole lists are compared, so a missing or extra line fails just as a wrong value does.
        EXPECT_EQ(Lines(next.Out), expected);

        const auto doubles =
            RunProgram({Cli, "random", std::to_string(seed), std::to_string(draws.DoubleTexts.size())});
        ASSERT_EQ(doubles.Status, 0) << doubles.Err;
        const auto lines = Lines(doubles.Out);
        // The loop indexes both lists with the same i, so their sizes must match first.
        ASSERT_EQ(lines.size(), draws.DoubleTexts.size());
        // Both texts are parsed and the doubles compared without tolerance. 0.5 and 0.50 would
        // count as equal, while a printed value that has lost digits fails.
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(std::strtod(lines[i].c_str(), nullptr),
                      std::strtod(draws.DoubleTexts[i].c_str(), nullptr))
                << "draw " << i + 1;
    }
}

TEST(CliRandom, BadInputGetsOneLineAndStatusTwo) {
    // Covers missing arguments, a seed that is not a number, a negative count, a negative limit,
    // one argument too many and an unknown command. 2147483648 is one above the largest signed
    // 32-bit integer, so that seed must be refused rather than wrapped.
    for (const auto& args : std::vector<std::vector<std::string>>{{"random"},
                                                                  {"random", "1"},
                                                                  {"random", "x", "3"},
                                                                  {"random", "1", "-1"},
                                                                  {"random", "1", "2", "-5"},
                                                                  {"random", "2147483648", "1"},
                                                                  {"random", "1", "2", "3", "4"},
                                                                  {"nonsense"}}) {
        std::vector<std::string> command{Cli};
        command.insert(command.end(), args.begin(), args.end());
        const auto result = RunProgram(command);
        EXPECT_EQ(result.Status, 2) << args[0];
        EXPECT_TRUE(result.Out.empty());
        EXPECT_EQ(Lines(result.Err).size(), 1u) << result.Err;
    }
}

TEST(CliTable, ReproducesGenerationCellByCell) {
    // Three draws per cell from SubtractiveRandom(1): icon, colour, number. With one icon the icon draw
    // always gives 0, so the colours and numbers follow the seeded sequence.
    const std::string request =
        R"({"seed": 1, "width": 2, "height": 2, "icons": [{"icon": "Cat", "colors": ["Red", "Blue"],
            "numbers": [1, 2, 3]}]})";
    const auto result = RunProgram({Cli, "table", "--assets", TestAssets}, request);
    ASSERT_EQ(result.Status, 0) << result.Err;
    // Four cells with three draws each need 12 values. No limit is given, so they come as doubles.
    const auto random = RunProgram({Cli, "random", "1", "12"});
    const auto draws = Lines(random.Out);
    std::vector<std::string> expected;
    const char* colors[] = {"Red", "Blue"};
    for (int cell = 0; cell < 4; ++cell) {
        // Draw cell * 3 belongs to the icon and is skipped. Counted from 0, cell 0 uses draws 1
        // and 2, and cell 3 uses draws 10 and 11.
        const double color = std::strtod(draws[cell * 3 + 1].c_str(), nullptr);
        const double number = std::strtod(draws[cell * 3 + 2].c_str(), nullptr);
        // Scaling a draw by the list length and cutting off the fraction gives an index. A colour
        // draw of 0.6 gives 1.2, so index 1 and Blue. The number list is 1, 2, 3, so index plus
        // one is the number itself: 0.6 * 3 = 1.8 gives index 1 and number 2. Cells 0 to 3 get the
        // coordinates 0 0, 0 1, 1 0 and 1 1.
        expected.push_back(std::to_string(cell / 2) + " " + std::to_string(cell % 2) + " (" +
                           colors[static_cast<int>(color * 2)] + " Cat " +
                           std::to_string(static_cast<int>(number * 3) + 1) + ")");
    }
    EXPECT_EQ(Lines(result.Out), expected);
}

TEST(CliTable, PlantsSingleCardsAndReusesTheLastCellWhenAllAreUsed) {
    // A 1x1 table with two single-card rules: the second plant cannot find a new cell and overwrites the
    // first.
    const std::string request =
        R"({"seed": 5, "width": 1, "height": 1, "icons": [{"icon": "Owl", "colors": ["Red"], "numbers": [4]}],
            "singleCardSets": [[{"icons": ["Bee"], "colors": ["Yellow"], "numbers": [10]}],
                               [{"icons": ["Fish"], "colors": ["Blue"], "numbers": [9]}]]})";
    const auto result = RunProgram({Cli, "table", "--assets", TestAssets}, request);
    ASSERT_EQ(result.Status, 0) << result.Err;
    // The generated Red Owl 4 and the planted Yellow Bee 10 are both gone; the rule listed last
    // holds the cell.
    EXPECT_EQ(Lines(result.Out), std::vector<std::string>{"0 0 (Blue Fish 9)"});

    // With two cells both plants fit, so neither may overwrite the other and no Owl card remains.
    const std::string twoCells =
        R"({"seed": 77, "width": 2, "height": 1, "icons": [{"icon": "Owl", "colors": ["Red"], "numbers": [4]}],
            "singleCardSets": [[{"icons": ["Bee"], "colors": ["Yellow"], "numbers": [10]}],
                               [{"icons": ["Fish"], "colors": ["Blue"], "numbers": [9]}]]})";
    const auto both = RunProgram({Cli, "table", "--assets", TestAssets}, twoCells);
    ASSERT_EQ(both.Status, 0) << both.Err;
    auto lines = Lines(both.Out);
    ASSERT_EQ(lines.size(), 2u);
    // The first four characters are the two coordinates and their spaces. Sorting on the rest
    // makes the check independent of which cell a card landed in, and Blue sorts before Yellow.
    std::sort(lines.begin(), lines.end(),
              [](const std::string& a, const std::string& b) { return a.substr(4) < b.substr(4); });
    EXPECT_EQ(lines[0].substr(4), "(Blue Fish 9)");
    EXPECT_EQ(lines[1].substr(4), "(Yellow Bee 10)");
}

TEST(CliTable, BadRequestsNameWhatIsWrong) {
    // Pairs a request with a text its error must contain. A fault inside a list is named by its
    // path with indexes from 0, such as icons[0].numbers[0]. The second request lacks a seed and
    // also has an empty icon list; the single error line must name the seed.
    const struct {
        std::string request;
        std::string mentions;
    } cases[] = {
        {"not json", "JSON"},
        {R"({"width": 2, "height": 2, "icons": []})", "seed"},
        {R"({"seed": 1, "width": 0, "height": 2, "icons": [{"icon": "A", "colors": ["R"], "numbers": [1]}]})",
         "width"},
        {R"({"seed": 1, "width": 2, "height": 2, "icons": []})", "icons"},
        {R"({"seed": 1, "width": 2, "height": 2, "icons": [{"icon": "A", "colors": [], "numbers": [1]}]})",
         "icons[0].colors"},
        {R"({"seed": 1, "width": 2, "height": 2, "icons": [{"icon": "A", "colors": ["R"], "numbers": ["x"]}]})",
         "icons[0].numbers[0]"},
        {R"({"seed": 1, "width": 2, "height": 2, "icons": [{"icon": "A", "colors": ["R"], "numbers": [1]},
             {"icon": "A", "colors": ["R"], "numbers": [1]}]})",
         "repeats"},
        {R"({"seed": 1, "width": 2, "height": 2, "icons": [{"icon": "A", "colors": ["R"], "numbers": [1]}],
             "singleCardSets": [[]]})",
         "singleCardSets[0]"},
        {R"({"seed": 1, "width": 2, "height": 2, "jumpChance": 2, "icons": [{"icon": "A", "colors": ["R"], "numbers": [1]}]})",
         "jumpChance"},
    };
    for (const auto& c : cases) {
        const auto result = RunProgram({Cli, "table", "--assets", TestAssets}, c.request);
        EXPECT_EQ(result.Status, 2) << c.request;
        EXPECT_TRUE(result.Out.empty()) << c.request;
        EXPECT_NE(result.Err.find(c.mentions), std::string::npos) << result.Err;
        EXPECT_EQ(Lines(result.Err).size(), 1u) << result.Err;
    }
    // A folder that does not exist counts as bad input, unlike the existing folder with errors in
    // the next test.
    EXPECT_EQ(RunProgram({Cli, "table", "--assets", "/no/such/folder"}, "{}").Status, 2);
}

// An asset folder that exists but has errors is a failure at run time, not bad input.
TEST(CliTable, AnAssetFolderWithErrorsGetsStatusOne) {
    TestSupport::TempFolder folder("cli-table");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program reads it.
    std::ofstream(folder.Path() / "icons.json")
        << R"([{"type": "CardIcon", "name": "Ghost", "Categories": ["Nope"]}])";
    // A request of {} has no seed, which would give status 2, so status 1 also shows that the
    // folder's errors are reported before the request is judged.
    const auto result = RunProgram({Cli, "table", "--assets", folder.Path().string()}, "{}");
    EXPECT_EQ(result.Status, 1);
    EXPECT_TRUE(result.Out.empty());
    EXPECT_NE(result.Err.find("has errors (run maivor-cli validate)"), std::string::npos) << result.Err;
}
