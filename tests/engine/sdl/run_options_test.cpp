// The command line of the programs that show something.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sdl/run_options.h"
#include "tests/support/parsed_operands.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

// The run options a command line gives, or the error line.
struct Parsed : TestSupport::ParsedOperands {
    RunOptions Options;
};

// The group is built on parsed.Options, so parsing fills that field in place. The assignment goes
// through a reference to the base, so it replaces just the operand and error part; assigning a
// whole new Parsed here would wipe the options just read.
Parsed Parse(const std::vector<std::string>& arguments) {
    Parsed parsed;
    static_cast<TestSupport::ParsedOperands&>(parsed) =
        TestSupport::ParseWithGroup(RunOptionGroup(parsed.Options), arguments);
    return parsed;
}

TEST(RunOptionsTest, ReadsEveryOptionInBothForms) {
    const Parsed parsed = Parse({"--headless", "--frames", "120", "--fixed-dt=0.05", "--screenshot-dir",
                                 "shots", "--screenshot-every=30", "--seed", "42", "--size", "720x1280",
                                 "--safe-area=0,88,0,34", "extra"});
    ASSERT_TRUE(parsed.Ok()) << parsed.Error;
    const RunOptions& options = parsed.Options;
    EXPECT_TRUE(options.Headless);
    EXPECT_EQ(options.Frames, 120);
    EXPECT_FLOAT_EQ(options.FixedDeltaTime, 0.05f);
    ASSERT_TRUE(options.ScreenshotDir);
    EXPECT_TRUE(options.ScreenshotDir->is_absolute());
    // A relative directory comes out absolute, with its last part unchanged.
    EXPECT_EQ(options.ScreenshotDir->filename(), "shots");
    EXPECT_EQ(options.ScreenshotEvery, 30);
    EXPECT_EQ(options.Seed, 42u);
    EXPECT_EQ(options.Width, 720);
    EXPECT_EQ(options.Height, 1280);
    EXPECT_EQ(options.SafeArea, (Insets{0, 88, 0, 34}));
    EXPECT_EQ(parsed.Rest, (std::vector<std::string>{"extra"}));
    const Parsed read = Parse({});
    EXPECT_TRUE(read.Ok());
    const RunOptions& defaults = read.Options;
    EXPECT_FALSE(defaults.Headless);
    EXPECT_FALSE(defaults.Frames);
    // Zero can stand for no fixed step because an explicit "--fixed-dt 0" is refused, as the next
    // test checks.
    EXPECT_EQ(defaults.FixedDeltaTime, 0);
}

TEST(RunOptionsTest, MalformedOptionsAreRefusedWithTheirName) {
    // Missing values, non-numbers, numbers out of range, a value given to a flag and lists of the
    // wrong length. "--screenshot-every 5" is well formed, but is refused when it comes without
    // --screenshot-dir; above, 30 passes beside one.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "-1"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "2"},
        {"--fixed-dt=abc"},
        {"--screenshot-every", "0"},
        {"--screenshot-every", "5"},
        {"--seed", "-3"},
        {"--size", "100"},
        {"--size", "0x100"},
        {"--headless=yes"},
        {"--safe-area", "1,2,3"},
        {"--safe-area", "1,2,3,-4"},
        {"--safe-area=1,2,3,4,5"},
        {"--safe-area", "a,b,c,d"},
    };
    for (const auto& arguments : bad) {
        const Parsed parsed = Parse(arguments);
        EXPECT_FALSE(parsed.Ok()) << arguments[0];
        // The error has to name the option without its value: "--fixed-dt=abc" is cut to
        // "--fixed-dt". Where there is no '=', find gives npos and substr keeps the whole
        // argument.
        EXPECT_NE(parsed.Error.find(arguments[0].substr(0, arguments[0].find('='))), std::string::npos)
            << parsed.Error;
    }
    // Nothing after "--" is read as an option.
    const Parsed passed = Parse({"--", "--frames", "x"});
    // "x" would be refused as a frame count, so success shows that it was never read as one.
    EXPECT_TRUE(passed.Ok());
    EXPECT_FALSE(passed.Options.Frames);
}

}  // namespace
}  // namespace EngineSdlTest
