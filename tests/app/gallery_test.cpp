// The widget gallery rendered headless, through the same frame loop and options as the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/gallery.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/sdl/app_loop.h"
#include "engine/sdl/button.h"
#include "tests/support/temp_folder.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

TEST(GalleryTest, RendersHeadlessAndSavesScreenshots) {
    const TestSupport::TempFolder temp("gallery");
    const auto folder = temp.Path() / "shots";  // made by the loop
    const std::string folderText = folder.string();
    const std::vector<std::string> arguments = {
        "--headless", "--frames",           "100", "--fixed-dt", "0.0333", "--screenshot-dir",
        folderText,   "--screenshot-every", "40"};
    RunOptions options;
    Base::OptionTable table("usage: maivor [options]");
    table.Add(RunOptionGroup(options));
    const auto line = table.Parse(arguments);
    ASSERT_TRUE(line) << line.Error();

    ManualTimeSource time;
    Clock::Install(&time);
    LogCapture log;
    DisplaySettings settings;
    settings.Headless = true;
    auto opened = Display::Open(settings);
    ASSERT_TRUE(opened) << opened.Error();
    auto display = std::move(*opened);
    Base::Result<LoopStats> result = Base::Fail("the loop did not run");
    {
        Scene scene;
        Object& gallery = scene.Add(Maivor::App::BuildWidgetGallery());
        result = RunFrameLoop(scene, *display, options);
        // The gallery's button is pressed by its handler's name, as a test script would.
        EXPECT_TRUE(Button::Press(gallery, "Gallery.Press"));

        // Known places: the background, the blue button, the text panel; the page area is not one colour.
        auto at = [&](float x, float y) {
            return display->ReadPixel(static_cast<int>(x / 2), static_cast<int>(y / 2));
        };
        EXPECT_EQ(at(1070, 10), Color::Hex(0x14202c));
        EXPECT_EQ(at(60, 210), Color::Hex(0x3d7fd9));
        EXPECT_EQ(at(1030, 530), Color::Hex(0x22344a));
    }
    Clock::Install(nullptr);
    ASSERT_TRUE(result) << result.Error();
    EXPECT_EQ(result->Frames, 100);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) shots.push_back(entry.path());
    std::sort(shots.begin(), shots.end());
    ASSERT_EQ(shots.size(), 3u);  // frames 40 and 80, and one at exit
    EXPECT_EQ(shots.back().filename(), "frame_000100.png");
    for (const auto& shot : shots) EXPECT_GT(std::filesystem::file_size(shot), 20000u) << shot;
}

}  // namespace
}  // namespace EngineSdlTest
