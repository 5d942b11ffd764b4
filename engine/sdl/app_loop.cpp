/*
 * Runs a scene in a display, frame by frame, and turns what goes wrong into a result or an exit
 * code. RunApplication opens the display and hands it to BuildAndRun, which fills a scene and
 * passes both to RunFrameLoop. The loop proper is RunFrames: each pass feeds SDL's events to the
 * scene's input, runs and draws one frame, saves a screenshot when one is due and waits out the
 * rest of the frame's time. Exceptions from building and from frames are caught in separate
 * places, so the message tells which stage failed.
 */
#include "engine/sdl/app_loop.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "engine/runtime/application.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/sdl/input.h"

namespace Engine {
namespace {

// Padding to six digits keeps the files in frame order when sorted by name: frame 30 becomes
// frame_000030.png.
std::filesystem::path ScreenshotFile(const std::filesystem::path& folder, std::int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(frame));
    return folder / name;
}

// One setting for the whole process, read on every pass, so a change takes effect while a loop is
// running.
bool g_runInBackground = false;

}  // namespace

void SetRunInBackground(bool run) {
    g_runInBackground = run;
}
bool RunInBackground() {
    return g_runInBackground;
}

namespace {

Base::Result<LoopStats> RunFrames(Scene& scene, Display& display, const RunOptions& options) {
    LoopStats stats;
    // Made before the first frame, so a folder that cannot be created ends the run at once. One
    // that already exists is no error.
    if (options.ScreenshotDir) {
        std::error_code error;
        std::filesystem::create_directories(*options.ScreenshotDir, error);
        if (error)
            return Base::Fail("Cannot create the screenshot folder " + options.ScreenshotDir->string() +
                              ": " + error.message());
    }
    scene.SetFixedDeltaTime(options.FixedDeltaTime);
    // Headless runs and runs with a fixed time step go as fast as they can, since nothing in them
    // has to keep pace with real time.
    const bool paced = !display.Headless() && options.FixedDeltaTime <= 0;
    // The last frame saved, so the closing screenshot is not taken twice; -1 matches no frame
    // count.
    std::int64_t lastShot = -1;
    std::string screenshotError;  // the first screenshot that could not be saved
    auto shoot = [&](std::int64_t frame) {
        Base::Result<void> saved = display.SaveScreenshot(ScreenshotFile(*options.ScreenshotDir, frame));
        if (saved) {
            ++stats.Screenshots;
            lastShot = frame;
        } else if (screenshotError.empty()) {
            screenshotError = saved.Error();
        }
    };
    InputState& input = InputState::Of(scene);
    bool inBackground = false;
    const EventHandle pauseHandler =
        input.OnApplicationPause().Add([&inBackground](bool paused) { inBackground = paused; });
    // The handler points into this frame of the stack: it goes however the loop ends.
    struct RemoveOnExit {
        InputState& Input;
        EventHandle Handle;
        ~RemoveOnExit() { Input.OnApplicationPause().Remove(Handle); }
    } removeOnExit{input, pauseHandler};
    bool running = true;
    while (running && !Application::QuitRequested() && (!options.Frames || stats.Frames < *options.Frames)) {
        const double frameStart = Clock::RealTimeSinceStartup();
        input.BeginFrame();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Asked of the renderer and not taken from the event, because on high-density
                // screens the output in pixels can be larger than the window size.
                int width = 0, height = 0;
                SDL_GetRendererOutputSize(display.Renderer(), &width, &height);
                display.Resize(width, height);
            } else if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
                // A device reset means the textures themselves are lost; a targets reset means
                // only the contents of render targets are. The flag tells the display which it
                // was.
                display.HandleRenderReset(event.type == SDL_RENDER_DEVICE_RESET);
            }
            // HandleEvent stands on the left so that it still sees every remaining event after one
            // has asked to stop.
            running = input.HandleEvent(event) && running;
        }
        if (inBackground && !g_runInBackground) {
            // With nullptr the event stays in the queue for the next pass to poll. The timeout
            // lets the loop look at the quit request ten times a second. Paused passes do not
            // count towards options.Frames.
            SDL_WaitEventTimeout(nullptr, 100);  // paused: no frames until the app comes back
            continue;
        }
        scene.Frame();
        display.RenderFrame();
        ++stats.Frames;
        if (options.ScreenshotDir && options.ScreenshotEvery > 0 &&
            stats.Frames % options.ScreenshotEvery == 0)
            shoot(stats.Frames);
        if (paced) {
            const double spent = Clock::RealTimeSinceStartup() - frameStart;
            // At 30 frames a second a frame has 33.3 ms; if 10 were spent, 23.3 are left and the
            // delay is 23, as the cast drops the fraction.
            const double left = 1.0 / TargetFrameRate - spent;
            if (left > 0) SDL_Delay(static_cast<Uint32>(left * 1000));
        }
    }
    // The final frame is saved even when it is not due: with a shot every 30 frames and 100 frames
    // run, the files are 30, 60, 90 and 100. With ScreenshotEvery at 0 it is the only one.
    if (options.ScreenshotDir && stats.Frames > 0 && lastShot != stats.Frames) shoot(stats.Frames);
    if (!screenshotError.empty()) return Base::Fail(screenshotError);
    return stats;
}

Base::Result<LoopStats> RunFramesCatching(Scene& scene, Display& display, const RunOptions& options) {
    try {
        return RunFrames(scene, display, options);
    } catch (const std::exception& e) {
        return Base::Fail(std::string("The frame loop stopped on an exception: ") + e.what());
    } catch (...) {
        return Base::Fail("The frame loop stopped on an exception");
    }
}

// Builds the scene and runs it; an exception from building ends the run as a failure too.
Base::Result<LoopStats> BuildAndRun(Display& display, const RunOptions& options,
                                    const std::function<void(Scene&)>& build) {
    // Local to this function, so the scene is destroyed while the display, owned by
    // RunApplication, is still open.
    Scene scene;
    try {
        build(scene);
    } catch (const std::exception& e) {
        return Base::Fail(std::string("The scene could not be built: ") + e.what());
    } catch (...) {
        return Base::Fail("The scene could not be built");
    }
    return RunFrameLoop(scene, display, options);
}

}  // namespace

Base::Result<LoopStats> RunFrameLoop(Scene& scene, Display& display, const RunOptions& options) {
    // Failures and exceptions come back as a result here, so the quit request is cleared however
    // the loop ended.
    Base::Result<LoopStats> result = RunFramesCatching(scene, display, options);
    Application::ClearQuitRequest();  // answered: a later loop starts afresh
    return result;
}

int RunApplication(const RunOptions& options, const std::function<void(Scene&)>& build) {
    // Seeded before the scene is built, so random choices made while building repeat with the seed
    // too.
    if (options.Seed) Random::InitState(*options.Seed);
    DisplaySettings settings;
    settings.Headless = options.Headless;
    settings.Width = options.Width;
    settings.Height = options.Height;
    Base::Result<std::unique_ptr<Display>> display = Display::Open(settings);
    if (!display) {
        Log::Error(display.Error());
        return 1;
    }
    (*display)->SetSafeAreaInsets(options.SafeArea);
    const Base::Result<LoopStats> result = BuildAndRun(**display, options, build);
    if (!result) {
        Log::Error(result.Error());
        return 1;
    }
    return 0;
}

}  // namespace Engine
