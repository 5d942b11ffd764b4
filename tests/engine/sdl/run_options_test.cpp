// The command line of the programs that show something.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sdl/run_options.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

RunOptions Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "maivor");
    return ParseRunOptions(static_cast<int>(arguments.size()), arguments.data());
}

TEST(RunOptionsTest, ReadsEveryOptionInBothForms) {
    const RunOptions options = Parse({"--headless", "--frames", "120", "--fixed-dt=0.05", "--screenshot-dir",
                                      "shots", "--screenshot-every=30", "--seed", "42", "--data-dir=/tmp/x",
                                      "--size", "720x1280", "--safe-area=0,88,0,34", "--gallery", "extra"});
    ASSERT_TRUE(options.Ok()) << options.Error;
    EXPECT_TRUE(options.Headless);
    EXPECT_EQ(options.Frames, 120);
    EXPECT_FLOAT_EQ(options.FixedDeltaTime, 0.05f);
    ASSERT_TRUE(options.ScreenshotDir);
    EXPECT_TRUE(options.ScreenshotDir->is_absolute());
    EXPECT_EQ(options.ScreenshotDir->filename(), "shots");
    EXPECT_EQ(options.ScreenshotEvery, 30);
    EXPECT_EQ(options.Seed, 42u);
    EXPECT_EQ(options.DataDir, std::filesystem::path("/tmp/x"));
    EXPECT_EQ(options.Width, 720);
    EXPECT_EQ(options.Height, 1280);
    EXPECT_EQ(options.SafeArea, (Insets{0, 88, 0, 34}));
    EXPECT_EQ(options.Rest, (std::vector<std::string>{"--gallery", "extra"}));
    const RunOptions defaults = Parse({});
    EXPECT_TRUE(defaults.Ok());
    EXPECT_FALSE(defaults.Headless);
    EXPECT_FALSE(defaults.Frames);
    EXPECT_EQ(defaults.FixedDeltaTime, 0);
}

TEST(RunOptionsTest, MalformedOptionsAreRefusedWithTheirName) {
    const std::vector<std::vector<const char*>> bad = {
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
        {"--data-dir="},
        {"--headless=yes"},
        {"--safe-area", "1,2,3"},
        {"--safe-area", "1,2,3,-4"},
        {"--safe-area=1,2,3,4,5"},
        {"--safe-area", "a,b,c,d"},
    };
    for (const auto& arguments : bad) {
        const RunOptions options = Parse(arguments);
        EXPECT_FALSE(options.Ok()) << arguments[0];
        EXPECT_NE(
            options.Error.find(std::string(arguments[0]).substr(0, std::string(arguments[0]).find('='))),
            std::string::npos)
            << options.Error;
    }
    // Nothing after "--" is read as an option.
    const RunOptions passed = Parse({"--", "--frames", "x"});
    EXPECT_TRUE(passed.Ok());
    EXPECT_FALSE(passed.Frames);
}

}  // namespace
}  // namespace EngineSdlTest
