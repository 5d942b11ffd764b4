// The game in a real X11 window (on Xvfb) draws the same frames as a headless run: what CI checks
// headless is what a player sees. Skipped, with the reason, where Xvfb is not installed.
#include <gtest/gtest.h>

#include "game_run.h"
#include "picture_difference.h"
#include "temp_folder.h"
#include "virtual_display.h"

namespace AppTest {
namespace {

TEST(WindowedRunTest, AWindowOnXvfbShowsTheHeadlessPictureOfTheSameFrame) {
    if (!VirtualDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb, scripts/install-deps.sh): the windowed "
                        "run cannot be compared with the headless one";
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";

    TempFolder folder("windowed");
    const std::string common = "--seed 7 --fixed-dt 0.0333 --frames 60 ";
    // The same renderer in both runs (SDL's software one), so the pictures can agree to the pixel; the
    // window is a real X11 window all the same.
    const RunResult windowed =
        RunGame(common + "--screenshot-dir " + Quoted(folder.Path() / "window") + " --data-dir " +
                    Quoted(folder.Path() / "data_window"),
                folder.Path() / "window.txt",
                "DISPLAY=" + display.Name() + " SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software ");
    ASSERT_EQ(windowed.ExitCode, 0) << windowed.Output;
    const RunResult headless =
        RunGame(common + "--headless --screenshot-dir " + Quoted(folder.Path() / "headless") +
                    " --data-dir " + Quoted(folder.Path() / "data_headless"),
                folder.Path() / "headless.txt");
    ASSERT_EQ(headless.ExitCode, 0) << headless.Output;

    const PictureDifference difference = ComparePictures(folder.Path() / "window" / "frame_000060.png",
                                                         folder.Path() / "headless" / "frame_000060.png");
    ASSERT_EQ(difference.Error, "");
    EXPECT_EQ(difference.DifferentPixels, 0) << "of " << difference.Pixels << " pixels";
}

}  // namespace
}  // namespace AppTest
