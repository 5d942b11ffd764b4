#pragma once
// The frame loop of a program that shows something: events → the scene's InputState (input.h), the scene's
// frame, drawing, and the run options (run_options.h): frame count, fixed time step, screenshots, 30 frames a
// second in a window when time is not fixed.
//
//   int main(int argc, char** argv) {
//       RunOptions options;
//       Base::OptionTable table("usage: my-screen [options]");
//       table.Add(RunOptionGroup(options));
//       if (const auto line = table.Parse(argc, argv); !line || line->HelpAsked) return ...;
//       return RunApplication(options, [](Scene& scene) { scene.Add(BuildMyScreen()); });
//   }
#include <cstdint>
#include <functional>

#include "base/result.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/display.h"
#include "engine/sdl/run_options.h"

namespace Engine {

inline constexpr int TargetFrameRate = 30;

// What a frame loop did.
struct LoopStats {
    std::int64_t Frames = 0;
    int Screenshots = 0;
};

// While the app is in the background (InputState::OnApplicationPause of the scene) the loop runs no frames
// until it comes back, unless the program asks to keep running there (development builds do).
void SetRunInBackground(bool run);
bool RunInBackground();

// Runs frames until the window is closed, options.Frames have run or Application::Quit() was called (the
// frame that asked is finished, drawn and, when screenshots are on, saved). Fails when the screenshot
// folder cannot be made, when a screenshot cannot be saved (the loop still runs to its end), or when an
// exception escapes a frame: the loop stops there, so no exception leaves it.
Base::Result<LoopStats> RunFrameLoop(Scene& scene, Display& display, const RunOptions& options);

// Opens the display, seeds the global generator when --seed is given, lets build fill the scene, runs the
// loop; the process exit code (1 for a failure, which is logged).
int RunApplication(const RunOptions& options, const std::function<void(Scene&)>& build);

}  // namespace Engine
