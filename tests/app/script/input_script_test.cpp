// The input script's text form: every act, the quoting of names, and the faults a script writer makes.
#include "app/script/input_script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_folder.h"

namespace AppTest {
namespace {

using Maivor::App::ParseInputScript;
using Maivor::App::ScriptStep;
using Maivor::App::ScriptStepKind;

// Builds an expected step from the fields a test cares about. Standing is not among them and keeps
// its default, so a comparison has to deal with it separately.
ScriptStep Step(int line, double seconds, ScriptStepKind kind, std::string window = {},
                std::string handler = {}, std::string argument = {}, int x = 0, int y = 0) {
    ScriptStep step;
    step.Line = line;
    step.Seconds = seconds;
    step.Kind = kind;
    step.Window = std::move(window);
    step.Handler = std::move(handler);
    step.Argument = std::move(argument);
    step.X = x;
    step.Y = y;
    return step;
}

TEST(InputScriptTest, ReadsEveryActWithItsLineNumber) {
    const auto script = ParseInputScript(
        "# a won round\n"
        "\n"
        "0.5 press \"Main Screen\" PlayClick\n"
        "2   press \"Generic Yes No\" Click true\n"
        "2\tpress \"Language\" SetLanguage \"Russian\"\r\n"
        "3 type \"Personalization\" _nameInput  Anna Maria  \n"
        "3.25 type \"Personalization\" _nameInput \"  spaced \\\"name\\\" \"\n"
        "4 tap 1 2\n"
        "  4.5 key back\n"
        "5 shake\n"
        "6 always press \"Ask Save Me\" DeclineClick\n",
        "demo.txt");
    ASSERT_TRUE(script.Ok()) << script.Error();
    const std::vector<ScriptStep> expected = {
        Step(3, 0.5, ScriptStepKind::Press, "Main Screen", "PlayClick"),
        Step(4, 2, ScriptStepKind::Press, "Generic Yes No", "Click", "true"),
        Step(5, 2, ScriptStepKind::Press, "Language", "SetLanguage", "Russian"),
        Step(6, 3, ScriptStepKind::Type, "Personalization", "_nameInput", "Anna Maria"),
        Step(7, 3.25, ScriptStepKind::Type, "Personalization", "_nameInput", "  spaced \"name\" "),
        Step(8, 4, ScriptStepKind::Tap, {}, {}, {}, 1, 2),
        Step(9, 4.5, ScriptStepKind::BackKey),
        Step(10, 5, ScriptStepKind::Shake),
        Step(11, 6, ScriptStepKind::Press, "Ask Save Me", "DeclineClick"),
    };
    // An assertion that stops the test, because the loop below indexes the parsed steps by the
    // expected count.
    ASSERT_EQ(script->Steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ScriptStep step = script->Steps[i];
        // Only the last line is written with "always", so Standing must be true for the ninth step
        // and false for the eight before it. It is then cleared on the copy, as the expected steps
        // do not carry it and the whole-step comparison would fail on it.
        EXPECT_EQ(step.Standing, i + 1 == expected.size()) << "line " << step.Line;
        step.Standing = false;
        EXPECT_EQ(step, expected[i]);
    }
    // The description is the line number and the line's own text; the script player's log messages
    // name a step in this same form.
    EXPECT_EQ(DescribeStep(script->Steps.back()), "line 11 (6 always press \"Ask Save Me\" DeclineClick)");
}

TEST(InputScriptTest, EveryFaultIsNamedWithItsFileAndLine) {
    struct Case {
        std::string Line;
        std::string Message;
    };
    // Message is a fragment of the error, so a case pins the cause and not the full wording. "-1"
    // and "nan" would pass a plain number conversion and are still refused as times. An "always"
    // without a press gets its own message, while one with an incomplete press gets the message of
    // press.
    const Case cases[] = {
        {"soon press \"Game\" Sing", "'soon' is not a time"},
        {"-1 shake", "'-1' is not a time"},
        {"nan shake", "'nan' is not a time"},
        {"1", "an act must follow the time"},
        {"1 jump", "unknown act 'jump'"},
        {"1 press \"Game\"", "press needs \"WINDOW NAME\" HANDLER [ARGUMENT]"},
        {"1 press \"Game\" TryAct Shake 0 0", "press needs"},
        {"1 press \"Game Sing", "a quoted name is not closed"},
        {"1 press \"Game\"Sing", "a blank must follow the closing quote"},
        {"1 press \"\" Sing", "need names"},
        {"1 type \"Personalization\" _nameInput", "type needs \"WINDOW NAME\" FIELD TEXT"},
        {"1 tap 1", "tap needs the cell's column and row"},
        {"1 tap 1 -2", "two whole numbers"},
        {"1 tap one 2", "two whole numbers"},
        {"1 key home", "the only key is the back key"},
        {"1 shake twice", "shake takes nothing"},
        {"1 always", "always goes with press"},
        {"1 always tap 0 0", "always goes with press"},
        {"1 always press \"Game\"", "press needs \"WINDOW NAME\" HANDLER [ARGUMENT]"},
    };
    for (const Case& c : cases) {
        const auto script = ParseInputScript("0 shake\n" + c.Line + "\n", "bad.txt");
        ASSERT_FALSE(script.Ok()) << c.Line;
        // rfind with position 0 can only match at the start, which makes this a test for the
        // prefix.
        EXPECT_EQ(script.Error().rfind("bad.txt line 2: ", 0), 0u) << script.Error();
        EXPECT_NE(script.Error().find(c.Message), std::string::npos) << c.Line << "\n" << script.Error();
    }
}

TEST(InputScriptTest, ReportsEveryBadLineAtOnceAndTimesThatGoBackwards) {
    const auto script = ParseInputScript("2 shake\n1 key back\n3 jump\n3 shake", "s.txt");
    ASSERT_FALSE(script.Ok());
    EXPECT_EQ(script.Error(),
              "s.txt line 2: the time goes backwards (the line before is at 2 s)\n"
              "s.txt line 3: unknown act 'jump': press, type, tap, key back or shake");
}

TEST(InputScriptTest, ReadsAFileAndNamesAMissingOne) {
    TestSupport::TempFolder folder("input_script");
    const auto file = (folder.Path() / "script.txt").string();
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before it is read.
    std::ofstream(file) << "1 key back\n";
    const auto read = Maivor::App::ReadInputScript(file);
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(read->Steps, std::vector<ScriptStep>{Step(1, 1, ScriptStepKind::BackKey)});

    // The error for a missing file points to the --script option, since that is where the path
    // comes from.
    const auto missing = Maivor::App::ReadInputScript(file + ".missing");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find("cannot be read: check the path after --script"), std::string::npos);
}

}  // namespace
}  // namespace AppTest
