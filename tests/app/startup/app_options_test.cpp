// The game's own command line: the automatic player's settings, the script and the window to open, and
// the faults a person makes typing them.
#include "app/startup/app_options.h"

#include <gtest/gtest.h>

namespace AppTest {
namespace {

using Maivor::App::ParseAppOptions;

TEST(AppOptionsTest, ReadsThePlayAidsInBothSpellings) {
    const auto options =
        ParseAppOptions({"--dev", "--bot-speed", "10", "--bot-misclick=0.5", "--bot-timeout", "0", "--script",
                         "demo.txt", "--screen", "Generic Yes No", "--server", "http://x"});
    ASSERT_TRUE(options.Ok()) << options.Error;
    EXPECT_TRUE(options.Development);
    EXPECT_EQ(options.BotSpeed, 10.0f);
    EXPECT_EQ(options.BotMisclickChance, 0.5f);
    EXPECT_EQ(options.BotTimeoutChance, 0.0f);
    EXPECT_EQ(options.ScriptFile, std::filesystem::absolute("demo.txt"));
    EXPECT_EQ(options.Screen, "Generic Yes No");
    EXPECT_EQ(options.Rest, (std::vector<std::string>{"--server", "http://x"}));

    const auto none = ParseAppOptions({});
    EXPECT_FALSE(none.BotSpeed || none.BotMisclickChance || none.BotTimeoutChance || none.ScriptFile ||
                 none.Screen);
}

TEST(AppOptionsTest, BadValuesNameTheOptionAndWhatItNeeds) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Message;
    };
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
    };
    for (const Case& c : cases) {
        const auto options = ParseAppOptions(c.Arguments);
        EXPECT_EQ(options.Error.substr(0, c.Message.size()), c.Message) << c.Arguments.front();
    }
}

}  // namespace
}  // namespace AppTest
