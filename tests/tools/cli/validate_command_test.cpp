/*
 * Checks the validate command, which loads an asset folder, prints its findings one per line and
 * ends with a summary of counts. A folder without errors gives status 0, one with errors gives 1,
 * and one that does not exist gives 2. The broken folders are written into temporary directories
 * by the tests themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {
const std::string Cli = MAIVOR_CLI;
}

TEST(CliValidate, TestAssetsAreCleanAndSummarised) {
    const auto result = RunProgram({Cli, "validate", std::string(MAIVOR_SOURCE_DIR) + "/tests/assets"});
    EXPECT_EQ(result.Status, 0) << result.Out;
    const auto lines = Lines(result.Out);
    ASSERT_EQ(lines.size(), 1u) << result.Out;
    // The single line means there were no findings. What stands between the rules label and the
    // stages count is left unchecked, so the number of rules can change without failing this test.
    EXPECT_EQ(lines[0].rfind("icons: 4, colours: 4, categories: 3, rules: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(", stages: 2, languages: 2, warnings: 0, errors: 0"), std::string::npos)
        << lines[0];
}

TEST(CliValidate, PrintsFindingsAndFailsOnErrors) {
    const TestSupport::TempFolder temp("validate");
    const std::filesystem::path& folder = temp.Path();
    std::ofstream(folder / "icons.json")
        << R"([{"type": "CardIcon", "name": "Ghost", "Categories": ["Nope"]}])";
    const auto result = RunProgram({Cli, "validate", folder.string()});
    EXPECT_EQ(result.Status, 1);
    const auto lines = Lines(result.Out);
    ASSERT_GE(lines.size(), 3u);
    // One bad reference gives two findings: the unknown name is an error, and the category left
    // null brings a warning for the same icon.
    EXPECT_EQ(lines[0], "error: icons.json: Ghost: field 'Categories[0]': unknown reference 'Nope'");
    EXPECT_EQ(lines[1], "warning: icons.json: Ghost: Null category in icon Ghost");
    EXPECT_EQ(
        lines.back(),
        "icons: 1, colours: 0, categories: 0, rules: 0, rounds: 0, round boxes: 0, stages: 0, languages: 0, "
        "warnings: 4, errors: 1");
    EXPECT_EQ(RunProgram({Cli, "validate", "/no/such/folder"}).Status, 2);
}

TEST(CliValidate, ConditionTreesThatCannotBeBuiltAreFindingsNotCrashes) {
    const TestSupport::TempFolder temp("validate-trees");
    const std::filesystem::path& folder = temp.Path();
    std::string nested;
    // The second loop closes the objects opened here, so the text stays valid JSON at 100000
    // levels. A reader that recursed into them without a limit could use up its stack.
    for (int level = 0; level < 100000; ++level)
        nested += R"({"type": "NotCondition", "name": "Not)" + std::to_string(level) + R"(", "Condition": )";
    nested += R"({"type": "ColumnCondition", "name": "First", "Columns": [1]})";
    for (int level = 0; level < 100000; ++level) nested += "}";
    // Both has two bad children and is used by the rule through its name, while the deep tree is
    // written inline.
    std::ofstream(folder / "conditions.json")
        << R"([{"type": "AndCondition", "name": "Both", "Conditions": ["Nowhere", null]},
               {"type": "Rule", "name": "Deep", "Action": "Click", "SpecialConditions": [{"Condition": )"
        << nested << R"(}, {"Condition": "Both"}]}])";
    const auto result = RunProgram({Cli, "validate", folder.string()});
    EXPECT_EQ(result.Status, 1) << result.Err;
    const auto lines = Lines(result.Out);
    ASSERT_GE(lines.size(), 4u) << result.Out;
    EXPECT_EQ(lines[0], "error: conditions.json: Both: field 'Conditions[0]': unknown reference 'Nowhere'");
    EXPECT_EQ(lines[1], "error: conditions.json: Both: field 'Conditions[1]' must not be null");
    EXPECT_NE(lines[2].find("inline assets nested deeper than 64"), std::string::npos) << lines[2];
    // Two errors come from Both and one from the depth; referring to Both by name adds no further
    // error.
    EXPECT_NE(lines.back().find("errors: 3"), std::string::npos) << lines.back();
}
