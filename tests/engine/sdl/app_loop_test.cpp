// The frame loop ends cleanly after the frame in which the app asked to quit.
#include "engine/sdl/app_loop.h"

#include "engine/runtime/application.h"
#include "sdl_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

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
        const LoopResult result = RunFrameLoop(loopScene, *display, options);
        EXPECT_EQ(result.Frames, c.frames);
        EXPECT_EQ(quitter.LateUpdates, c.frames) << "the frame that asked was finished";
        EXPECT_FALSE(Application::QuitRequested()) << "answered";
    }
    Application::Quit();  // asked before the loop runs: it runs no frame
    EXPECT_EQ(RunFrameLoop(*scene, *display, RunOptions{}).Frames, 0);
}

}  // namespace
}  // namespace EngineSdlTest
