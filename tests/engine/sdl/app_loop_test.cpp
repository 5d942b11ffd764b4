// The frame loop ends cleanly after the frame in which the app asked to quit, and ends as a failure when
// an exception escapes a frame or a screenshot cannot be saved.
#include "engine/sdl/app_loop.h"

#include <filesystem>
#include <stdexcept>

#include "engine/runtime/application.h"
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

}  // namespace
}  // namespace EngineSdlTest
