#pragma once
// The command line every program that shows something understands:
//   --headless               no window on screen: SDL's offscreen (or dummy) video driver, a software
//                            renderer, dummy audio
//   --frames N               quit after N frames
//   --fixed-dt SECONDS       every frame advances time by exactly that much and runs as fast as it can
//   --screenshot-dir DIR     save PNG screenshots into DIR (created when missing), one also at exit
//   --screenshot-every N     a screenshot every N frames (needs --screenshot-dir)
//   --seed N                 seeds the global random generator
//   --data-dir DIR           the user's data folder (data_dir.h)
//   --size WxH               the window size in pixels
//   --safe-area L,T,R,B      safe-area insets in pixels (a phone's notch and bars, previewed on desktop)
// Options may also be written --name=value. Anything else is left in Rest for the program.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/geometry.h"

namespace Engine {

struct RunOptions {
    bool Headless = false;
    std::optional<std::int64_t> Frames;
    float FixedDeltaTime = 0;
    std::optional<std::filesystem::path> ScreenshotDir;
    int ScreenshotEvery = 0;
    std::optional<std::uint64_t> Seed;
    std::optional<std::filesystem::path> DataDir;
    int Width = 540;
    int Height = 960;
    Insets SafeArea;
    std::vector<std::string> Rest;
    // Non-empty when an option is malformed; the program should print it and stop.
    std::string Error;
    bool Ok() const { return Error.empty(); }
};

RunOptions ParseRunOptions(int argc, const char* const* argv);
// The usage text for the options above.
const char* RunOptionsUsage();

}  // namespace Engine
