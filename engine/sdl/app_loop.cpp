#include "engine/sdl/app_loop.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/runtime/application.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/sdl/input.h"

namespace Engine {
namespace {

std::filesystem::path ScreenshotFile(const std::filesystem::path& folder, std::int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(frame));
    return folder / name;
}

bool g_runInBackground = false;

}  // namespace

void SetRunInBackground(bool run) {
    g_runInBackground = run;
}
bool RunInBackground() {
    return g_runInBackground;
}

LoopResult RunFrameLoop(Scene& scene, Display& display, const RunOptions& options) {
    LoopResult result;
    if (options.ScreenshotDir) {
        std::error_code error;
        std::filesystem::create_directories(*options.ScreenshotDir, error);
        if (error) {
            Log::Error("Cannot create the screenshot folder " + options.ScreenshotDir->string() + ": " +
                       error.message());
            result.Failed = true;
            return result;
        }
    }
    scene.SetFixedDeltaTime(options.FixedDeltaTime);
    const bool paced = !display.Headless() && options.FixedDeltaTime <= 0;
    std::int64_t lastShot = -1;
    auto shoot = [&](std::int64_t frame) {
        if (display.SaveScreenshot(ScreenshotFile(*options.ScreenshotDir, frame))) {
            ++result.Screenshots;
            lastShot = frame;
        } else {
            result.Failed = true;
        }
    };
    InputState& input = InputState::Of(scene);
    bool inBackground = false;
    const EventHandle pauseHandler =
        input.OnApplicationPause().Add([&inBackground](bool paused) { inBackground = paused; });
    bool running = true;
    while (running && !Application::QuitRequested() && (!options.Frames || result.Frames < *options.Frames)) {
        const double frameStart = Clock::RealTimeSinceStartup();
        input.BeginFrame();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int width = 0, height = 0;
                SDL_GetRendererOutputSize(display.Renderer(), &width, &height);
                display.Resize(width, height);
            }
            running = input.HandleEvent(event) && running;
        }
        if (inBackground && !g_runInBackground) {
            SDL_WaitEventTimeout(nullptr, 100);  // paused: no frames until the app comes back
            continue;
        }
        scene.Frame();
        display.RenderFrame();
        ++result.Frames;
        if (options.ScreenshotDir && options.ScreenshotEvery > 0 &&
            result.Frames % options.ScreenshotEvery == 0)
            shoot(result.Frames);
        if (paced) {
            const double spent = Clock::RealTimeSinceStartup() - frameStart;
            const double left = 1.0 / TargetFrameRate - spent;
            if (left > 0) SDL_Delay(static_cast<Uint32>(left * 1000));
        }
    }
    input.OnApplicationPause().Remove(pauseHandler);
    Application::ClearQuitRequest();  // answered: a later loop starts afresh
    if (options.ScreenshotDir && result.Frames > 0 && lastShot != result.Frames) shoot(result.Frames);
    return result;
}

int RunApplication(const RunOptions& options, const std::function<void(Scene&)>& build) {
    if (!options.Ok()) {
        std::cerr << options.Error << "\n" << RunOptionsUsage() << "\n";
        return 2;
    }
    if (options.Seed) Random::InitState(*options.Seed);
    DisplaySettings settings;
    settings.Headless = options.Headless;
    settings.Width = options.Width;
    settings.Height = options.Height;
    std::string error;
    std::unique_ptr<Display> display = Display::Open(settings, error);
    if (!display) {
        Log::Error(error);
        return 1;
    }
    display->SetSafeAreaInsets(options.SafeArea);
    int code = 0;
    {
        Scene scene;
        build(scene);
        const LoopResult result = RunFrameLoop(scene, *display, options);
        code = result.Failed ? 1 : 0;
    }
    return code;
}

}  // namespace Engine
