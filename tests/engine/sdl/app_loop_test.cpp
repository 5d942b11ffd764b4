// The frame loop ends cleanly after the frame in which the app asked to quit, ends as a failure when an
// exception escapes a frame or a screenshot cannot be saved, and draws a whole frame again after the
// renderer reported its targets or its device lost.
#include "engine/sdl/app_loop.h"

#include <SDL.h>

#include <filesystem>
#include <stdexcept>

#include "engine/runtime/application.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/render_cache.h"
#include "tests/support/display_fixture.h"
#include "tests/support/temp_folder.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

// The plain display fixture, under the name these tests are listed by.
using SdlFixture = TestSupport::DisplayFixture;

class QuitAt : public Component {
  public:
    explicit QuitAt(int frame) : _frame(frame) {}
    int Updates = 0;
    int LateUpdates = 0;

  protected:
    void Update() override {
        if (++Updates == _frame) Application::Quit();
    }
    void LateUpdate() override { ++LateUpdates; }

  private:
    int _frame;
};

TEST_F(SdlFixture, QuitEndsTheLoopAfterTheFrameThatAsked) {
    struct Case {
        int quitAt;
        std::int64_t frames;
    };
    for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 5}}) {
        SCOPED_TRACE(c.quitAt);
        Scene loopScene;
        auto& quitter = loopScene.Add(Object::Create("Quitter")).AddComponent<QuitAt>(c.quitAt);
        RunOptions options;
        options.Headless = true;
        options.Frames = 5;
        options.FixedDeltaTime = FrameTime;
        const Base::Result<LoopStats> result = RunFrameLoop(loopScene, *display, options);
        ASSERT_TRUE(result) << result.Error();
        EXPECT_EQ(result->Frames, c.frames);
        EXPECT_EQ(quitter.LateUpdates, c.frames) << "the frame that asked was finished";
        EXPECT_FALSE(Application::QuitRequested()) << "answered";
    }
    Application::Quit();  // asked before the loop runs: it runs no frame
    EXPECT_EQ(RunFrameLoop(*scene, *display, RunOptions{})->Frames, 0);
}

TEST_F(SdlFixture, AnExceptionOutsideAComponentEndsTheLoopAsAFailure) {
    Scene loopScene;
    auto& counter = loopScene.Add(Object::Create("Counter")).AddComponent<QuitAt>(0);
    const EventHandle thrower = InputState::Of(loopScene).OnApplicationPause().Add(
        [](bool) { throw std::runtime_error("the handler broke"); });
    InputState::PostApplicationPause(true);
    RunOptions options;
    options.Headless = true;
    options.Frames = 5;
    options.FixedDeltaTime = FrameTime;
    const Base::Result<LoopStats> result = RunFrameLoop(loopScene, *display, options);
    EXPECT_EQ(result.Error(), "The frame loop stopped on an exception: the handler broke");
    EXPECT_EQ(counter.Updates, 0) << "no frame ran after the throw";
    InputState::Of(loopScene).OnApplicationPause().Remove(thrower);

    // The loop's own handler went with it: a later pause reaches only the handlers still there.
    InputState::PostApplicationPause(false);
    options.Frames = 1;
    EXPECT_TRUE(RunFrameLoop(loopScene, *display, options));
}

TEST_F(SdlFixture, AScreenshotThatCannotBeSavedFailsTheLoopAfterItsFrames) {
    const TestSupport::TempFolder temp("loop-unwritable");
    const std::filesystem::path& folder = temp.Path();
    std::filesystem::create_directories(folder / "frame_000002.png");  // a folder where the picture goes
    Scene loopScene;
    auto& counter = loopScene.Add(Object::Create("Counter")).AddComponent<QuitAt>(0);
    RunOptions options;
    options.Headless = true;
    options.Frames = 4;
    options.FixedDeltaTime = FrameTime;
    options.ScreenshotDir = folder;
    options.ScreenshotEvery = 2;
    const Base::Result<LoopStats> result = RunFrameLoop(loopScene, *display, options);
    EXPECT_EQ(result.Error().rfind("Cannot save the screenshot " + (folder / "frame_000002.png").string(), 0),
              0u)
        << result.Error();
    EXPECT_EQ(counter.Updates, 4) << "the loop ran to its end";
    EXPECT_TRUE(std::filesystem::exists(folder / "frame_000004.png"));
}

// The loss comes through SDL's event queue, as a phone's renderer sends it when the app comes back from
// the background. What a lost target holds is undefined: here it is painted magenta. The frame after the
// event draws the cached picture again, and after a lost device the pictures are rasterised afresh.
TEST_F(SdlFixture, TheFrameAfterTheRendererLostItsTargetsIsDrawnWhole) {
    const Sprite star{std::string(MAIVOR_SOURCE_DIR) + "/tests/engine/sdl/data/star.svg"};
    struct Case {
        SDL_EventType event;
        bool picturesMadeAgain;
    };
    for (const Case c : {Case{SDL_RENDER_TARGETS_RESET, false}, Case{SDL_RENDER_DEVICE_RESET, true}}) {
        SCOPED_TRACE(c.event);
        Scene loopScene;
        Object& canvas = loopScene.Add(MakeCanvas());
        Object& holder = canvas.AddChild(MakeRect("Cached", {0, 0, 1080, 1920}));
        auto& cache = holder.AddComponent<RenderCache>();
        RectTransform::Of(holder.AddChild(MakeImage("Ground", {0, 0, 10, 10}, Color::Hex(0x336699))))
            .Stretch();
        canvas.AddChild(MakeImage("Star", {340, 760, 400, 400}, Color::White(), &star));
        RunOptions options;
        options.Headless = true;
        options.Frames = 1;
        options.FixedDeltaTime = FrameTime;
        ASSERT_TRUE(RunFrameLoop(loopScene, *display, options));
        const Vector2 groundPoint{100, 100}, starPoint{540, 960};
        const Color ground = PixelAt(groundPoint), starMiddle = PixelAt(starPoint);
        ASSERT_NE(ground, starMiddle);

        ASSERT_NE(cache.Picture(), nullptr);
        SDL_Renderer* renderer = display->Renderer();
        SDL_SetRenderTarget(renderer, cache.Picture()->Handle());
        SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderTarget(renderer, nullptr);
        ASSERT_TRUE(RunFrameLoop(loopScene, *display, options));
        ASSERT_EQ(PixelAt(groundPoint), Color::Hex(0xff00ff)) << "the cache draws what its texture holds";

        const std::size_t made = display->Sprites().MadeCount();
        SDL_Event event{};
        event.type = c.event;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        ASSERT_TRUE(RunFrameLoop(loopScene, *display, options));
        EXPECT_EQ(PixelAt(groundPoint), ground);
        EXPECT_EQ(PixelAt(starPoint), starMiddle);
        EXPECT_EQ(display->Sprites().MadeCount() > made, c.picturesMadeAgain);
        EXPECT_EQ(cache.RenderCount(), 2);
    }
}

}  // namespace
}  // namespace EngineSdlTest
