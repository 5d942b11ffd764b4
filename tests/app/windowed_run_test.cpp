// The game in a real X11 window (on Xvfb), played by the automatic player, draws the same frames as a
// headless run: what CI checks headless is what a player sees. Skipped, with the reason, where Xvfb is not
// installed.
#include <gtest/gtest.h>

#include <fstream>

#include "game_run.h"
#include "tests/support/temp_folder.h"
#include "virtual_display.h"

namespace AppTest {
namespace {

TEST(WindowedRunTest, AWindowOnXvfbShowsTheHeadlessPictureOfTheSameFrame) {
    if (!VirtualDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb, scripts/install-deps.sh): the windowed "
                        "run cannot be compared with the headless one";
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";

    TestSupport::TempFolder folder("windowed");
    const auto script = folder.Path() / "script.txt";
    std::ofstream(script) << "1 press \"Main Screen\" StartClick\n";
    // The automatic player plays the first round; frame 300 is in the middle of it.
    const std::string common =
        "--dev --bot-speed 10 --bot-misclick 0 --bot-timeout 0 --seed 7 --fixed-dt 0.0333 "
        "--frames 300 --script " +
        Quoted(script) + " ";
    // The same renderer in both runs (SDL's software one), so the pictures can agree to the pixel; the
    // window is a real X11 window all the same. The X11 and D-Bus client libraries that SDL loads at run
    // time keep allocations past their unloading, which a leak check cannot name: the windowed run is
    // checked for its pictures, the headless run keeps the leak check.
    const GameRun windowed =
        RunGame(common + "--screenshot-dir " + Quoted(folder.Path() / "window") + " --data-dir " +
                    Quoted(folder.Path() / "data_window"),
                folder.Path() / "window.txt",
                "DISPLAY=" + display.Name() +
                    " SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software ASAN_OPTIONS=detect_leaks=0 ");
    ASSERT_EQ(windowed.ExitCode, 0) << windowed.Output;
    const GameRun headless =
        RunGame(common + "--headless --screenshot-dir " + Quoted(folder.Path() / "headless") +
                    " --data-dir " + Quoted(folder.Path() / "data_headless"),
                folder.Path() / "headless.txt");
    ASSERT_EQ(headless.ExitCode, 0) << headless.Output;

    // Both PNG files come from one encoder, so the same pixels give the same bytes.
    const auto window = folder.Path() / "window" / "frame_000300.png";
    const auto headlessPicture = folder.Path() / "headless" / "frame_000300.png";
    const std::string picture = ReadText(window);
    ASSERT_FALSE(picture.empty()) << windowed.Output;
    if (picture != ReadText(headlessPicture)) {
        const auto kept = std::filesystem::temp_directory_path() / "maivor_windowed_run_difference";
        std::filesystem::create_directories(kept);
        std::filesystem::copy_file(window, kept / "window.png",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(headlessPicture, kept / "headless.png",
                                   std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << "the window and the headless run drew different frames; both are in " << kept;
    }
}

}  // namespace
}  // namespace AppTest
