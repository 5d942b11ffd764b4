// Global and the frame loop: in the background the game runs no frames, unless it is a development run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/startup/common/global.h"
#include "engine/runtime/clock.h"
#include "engine/sdl/app_loop.h"
#include "engine/sdl/input.h"
#include "tests/support/display_fixture.h"

namespace AppTest {
namespace {

// Set by the test's second thread and read in Update on the thread that runs the frame loop, hence
// atomic.
std::atomic<bool> g_foregroundSent{false};

// Notes whether the app had been brought back before the first frame ran.
class FirstFrameProbe : public Engine::Component {
  public:
    // Stays empty until a frame has run, which keeps "no frame at all" apart from "a frame ran
    // before the foreground".
    std::optional<bool> ForegroundBeforeFirstFrame;

  protected:
    void Update() override {
        // The first frame alone is recorded; a later frame could run after the app is back and
        // would overwrite the answer.
        if (!ForegroundBeforeFirstFrame) ForegroundBeforeFirstFrame = g_foregroundSent.load();
    }
};

class BackgroundPauseTest : public TestSupport::DisplayFixture, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        // The flag outlives a test, so the second parameter would otherwise start with the true
        // left by the first.
        g_foregroundSent = false;
    }
    void TearDown() override {
        // This setting is shared by the whole process and would carry over into later tests.
        Engine::SetRunInBackground(false);
        DisplayFixture::TearDown();
    }
};

TEST_P(BackgroundPauseTest, FramesWaitForTheForegroundOnlyOutsideDevelopmentRuns) {
    const bool development = GetParam();
    Engine::Scene loopScene;
    Engine::Object& services = loopScene.Add(Engine::Object::Create("Game"));
    services.AddComponent<Maivor::Common::Global>(development);
    EXPECT_EQ(Maivor::Common::Global::Instance(), services.GetComponent<Maivor::Common::Global>());
    auto& probe = services.AddComponent<FirstFrameProbe>();

    // Posted before the loop starts, so the first frame already meets the pause.
    Engine::InputState::PostApplicationPause(true);
    // The system brings the app back a while later, from its own thread.
    std::thread foreground([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // The flag must be set before the event is posted. The other way round, the loop could
        // wake and run its first frame while the flag is still false.
        g_foregroundSent = true;
        Engine::InputState::PostApplicationPause(false);
    });
    Engine::RunOptions options;
    options.Headless = true;
    options.Frames = 3;
    options.FixedDeltaTime = 1.0f / 30;
    const Base::Result<Engine::LoopStats> result = Engine::RunFrameLoop(loopScene, *display, options);
    // Joined before the first assertion that can return: destroying a std::thread that is still
    // joinable ends the process.
    foreground.join();
    ASSERT_TRUE(result) << result.Error();

    EXPECT_EQ(result->Frames, 3);
    ASSERT_TRUE(probe.ForegroundBeforeFirstFrame);
    // With false as parameter the first frame must wait, so the probe holds true. With true the
    // frame runs at once, well inside the 150 ms delay, and the probe holds false.
    EXPECT_EQ(*probe.ForegroundBeforeFirstFrame, !development);
}

INSTANTIATE_TEST_SUITE_P(DevelopmentOrNot, BackgroundPauseTest, ::testing::Values(false, true));

TEST(GlobalTest, TheInstanceGoesWithTheObject) {
    Engine::ManualTimeSource time;
    Engine::Clock::Install(&time);
    {
        Engine::Scene scene;
        scene.Add(Engine::Object::Create("Global")).AddComponent<Maivor::Common::Global>(false);
        EXPECT_NE(Maivor::Common::Global::Instance(), nullptr);
        EXPECT_FALSE(Engine::RunInBackground());
    }
    // The inner block has destroyed the scene and the object in it, so Instance() must be null
    // again rather than point at a dead component.
    EXPECT_EQ(Maivor::Common::Global::Instance(), nullptr);
    Engine::Clock::Install(nullptr);
}

}  // namespace
}  // namespace AppTest
