#pragma once
// The command line every program that shows something understands (RunOptionGroup):
//   --headless               no window on screen: SDL's offscreen (or dummy) video driver, a software
//                            renderer, dummy audio
//   --frames N               quit after N frames
//   --fixed-dt SECONDS       every frame advances time by exactly that much and runs as fast as it can
//   --screenshot-dir DIR     save PNG screenshots into DIR (created when missing), one also at exit
//   --screenshot-every N     a screenshot every N frames (needs --screenshot-dir)
//   --seed N                 seeds the global random generator
//   --size WxH               the window size in pixels
//   --safe-area L,T,R,B      safe-area insets in pixels (a phone's notch and bars, previewed on desktop)
// The user's data folder, --data-dir, is the data folder's own option (engine/runtime/data_dir.h).
#include <cstdint>
#include <filesystem>
#include <optional>

#include "base/option_table.h"
#include "engine/sdl/geometry.h"

namespace Engine {

struct RunOptions {
    bool Headless = false;
    std::optional<std::int64_t> Frames;
    float FixedDeltaTime = 0;
    std::optional<std::filesystem::path> ScreenshotDir;
    int ScreenshotEvery = 0;
    std::optional<std::uint64_t> Seed;
    int Width = 540;
    int Height = 960;
    Insets SafeArea;
};

// The options above, read into options; options must outlive the table the group is added to.
Base::OptionGroup RunOptionGroup(RunOptions& options);

}  // namespace Engine
