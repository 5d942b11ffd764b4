// The game's own command line: the automatic player's settings, the script and the window to open, and
// the faults a person makes typing them.
#include "app/startup/app_options.h"

#include <gtest/gtest.h>

#include "app/startup/development_run.h"

namespace AppTest {
namespace {

using namespace Maivor::App;

// The game's own options and the development options a command line gives, or the error line.
struct Parsed {
    AppOptions App;
    DevelopmentOptions Development;
    std::string Error;
    bool Ok() const { return Error.empty(); }
};

// Both option groups are bound to fields of the same Parsed, so after a good parse the values are
// read from App and Development. When the parse fails, its message goes into Error, and that is
// what Ok() tests.
Parsed ParseAppOptions(const std::vector<std::string>& arguments) {
    Parsed parsed;
    Base::OptionTable table("usage: maivor [options]");
    table.Add(AppOptionGroup(parsed.App));
    table.Add(DevelopmentOptionGroup(parsed.Development));
    if (const auto line = table.Parse(arguments); !line) parsed.Error = line.Error();
    return parsed;
}

TEST(AppOptionsTest, ReadsThePlayAidsInBothSpellings) {
    // The arguments mix the two spellings on purpose: "--bot-speed", "10" is a name followed by
    // its value, while "--bot-misclick=0.5" carries both in one argument. "Generic Yes No" stays
    // one argument, spaces included.
    const auto parsed =
        ParseAppOptions({"--dev", "--bot-speed", "10", "--bot-misclick=0.5", "--bot-timeout", "0", "--script",
                         "demo.txt", "--screen", "Generic Yes No", "--profile=p.json"});
    ASSERT_TRUE(parsed.Ok()) << parsed.Error;
    const DevelopmentOptions& options = parsed.Development;
    EXPECT_TRUE(options.Development);
    EXPECT_EQ(options.BotSpeed, 10.0f);
    EXPECT_EQ(options.BotMisclickChance, 0.5f);
    EXPECT_EQ(options.BotTimeoutChance, 0.0f);
    // A relative file is expected as an absolute path, so the check holds from whichever folder
    // the test is run.
    EXPECT_EQ(options.ScriptFile, std::filesystem::absolute("demo.txt"));
    EXPECT_EQ(options.Screen, "Generic Yes No");
    EXPECT_EQ(parsed.App.ProfileFile, std::filesystem::absolute("p.json"));

    const auto none = ParseAppOptions({}).Development;
    EXPECT_FALSE(none.BotSpeed || none.BotMisclickChance || none.BotTimeoutChance || none.ScriptFile ||
                 none.Screen);
}

TEST(AppOptionsTest, BadValuesNameTheOptionAndWhatItNeeds) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    // The numbers sit on both sides of the ranges: 1.5 is above a chance's upper bound of 1, -0.1
    // is below 0. "-1" after --bot-speed must be taken as that option's value, since the error is
    // about the speed.
    const Case cases[] = {
        {{"--bot-speed", "fast"}, "--bot-speed: needs a speed of 0 or more, like 10, not 'fast'"},
        {{"--bot-speed", "-1"}, "--bot-speed: needs a speed of 0 or more"},
        {{"--bot-speed=inf"}, "--bot-speed: needs a speed"},
        {{"--bot-misclick", "1.5"}, "--bot-misclick: needs a chance from 0 to 1, like 0.025, not '1.5'"},
        {{"--bot-timeout", "-0.1"}, "--bot-timeout: needs a chance from 0 to 1"},
        {{"--bot-timeout"}, "--bot-timeout: needs a chance from 0 to 1"},
        {{"--script"}, "--script: needs a file"},
        {{"--screen="}, "--screen: needs a window name"},
        {{"--dev=yes"}, "--dev: takes no value"},
        {{"--profile"}, "--profile: needs a file"},
        {{"--assets="}, "--assets: needs a folder"},
        {{"--gallery", "--character-sheet"}, "--gallery and --character-sheet: choose one"},
    };
    for (const Case& c : cases) {
        const auto options = ParseAppOptions(c.Arguments);
        // The comparison covers as many characters as the expected message has, so a case may give
        // just the beginning. If bad arguments were accepted, Error would be empty and the
        // comparison would fail too.
        EXPECT_EQ(options.Error.substr(0, c.Message.size()), c.Message) << c.Arguments.front();
    }
}

}  // namespace
}  // namespace AppTest
