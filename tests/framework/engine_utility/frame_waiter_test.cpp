// The frame waits of the framework: they stand on the engine's routines alone, so they are tested here.
#include "framework/engine_utility/frame_waiter.h"

#include <gtest/gtest.h>

#include "engine/runtime/log.h"
#include "tests/support/scene_fixture.h"

using namespace Engine;
using namespace EngineTest;
using Denovra::Utility::FrameWaiter;

namespace {

// Puts one FrameWaiter in the scene, which the static wait functions then find through Instance().
// The tests count engine frames rather than real time, so the results do not depend on the speed
// of the machine.
class FrameWaiterTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        waiter = &scene->Root().AddChild("FrameWaiter").AddComponent<FrameWaiter>();
        Frames(1);
    }
    // The number of frames until promise settles (limit + 1: not within limit).
    int Count(const Promise<>& promise, int limit = 10) {
        // The frame runs before the check, so a promise that is already settled still counts as 1.
        // A rejection ends the count as well, since only the pending state is looked at.
        for (int frame = 1; frame <= limit; ++frame) {
            Frames(1);
            if (!promise.IsPending()) return frame;
        }
        return limit + 1;
    }

    FrameWaiter* waiter = nullptr;
};

TEST_F(FrameWaiterTest, FrameWaitsResolveAfterTheirCount) {
    EXPECT_EQ(FrameWaiter::Instance(), waiter);
    EXPECT_TRUE(FrameWaiter::WaitFrames(0).IsResolved()) << "resolved before it returns";
    EXPECT_TRUE(FrameWaiter::WaitFrames(-3).IsResolved());

    bool resolvedInThisFrame = false;
    Recorder& probe = AddRecorded("probe");
    probe.OnUpdate = [&] {
        probe.OnUpdate = nullptr;
        // IsResolved() is read within the same update that started the wait, so the flag stays
        // false here. The continuation sets it to true one frame later.
        resolvedInThisFrame = FrameWaiter::WaitFrame().Then([&] { resolvedInThisFrame = true; }).IsResolved();
    };
    Frames(1);
    EXPECT_FALSE(resolvedInThisFrame) << "WaitFrame resolves in the next frame, not the current one";
    Frames(1);
    EXPECT_TRUE(resolvedInThisFrame);

    EXPECT_EQ(Count(FrameWaiter::WaitFrame()), 1);
    EXPECT_EQ(Count(FrameWaiter::WaitFrames(3)), 3);
}

TEST_F(FrameWaiterTest, SecondsAreScaledGameTime) {
    Clock::SetTimeScale(0.5f);  // 0.125 s of game time per 0.25 s frame
    // Four frames of 0.125 s add up to the 0.5 s asked for. A wait of zero seconds still takes one
    // frame, unlike WaitFrames(0), which is resolved at once.
    EXPECT_EQ(Count(FrameWaiter::WaitForSeconds(0.5f)), 4);
    EXPECT_EQ(Count(FrameWaiter::WaitForSeconds(0)), 1);
}

TEST_F(FrameWaiterTest, ContinuationsWaitAfterResolutionAndLetRejectionsThrough) {
    EXPECT_EQ(Count(Denovra::Utility::ThenWaitFrame(Promise<>::Resolved())), 1)
        << "one frame after an already resolved promise";

    Promise<int> value;
    Promise<> waited = Denovra::Utility::ThenWaitFrames(value, 2);
    // Three frames are more than the two that were asked for, so a wait counted from the call
    // would be over by now.
    Frames(3);
    EXPECT_TRUE(waited.IsPending()) << "the wait starts when the promise resolves";
    value.Resolve(5);
    EXPECT_EQ(Count(waited), 2);

    Promise<> failing;
    // No frame runs between the rejection and the checks, so the error has to pass through at
    // once, with its message unchanged, instead of after the ten seconds.
    Promise<> afterFailure = Denovra::Utility::ThenWaitForSeconds(failing, 10);
    failing.Reject("gone");
    EXPECT_TRUE(afterFailure.IsRejected()) << "no wait on a rejection";
    EXPECT_EQ(PromiseErrorMessage(afterFailure.Error()), "gone");
}

TEST_F(FrameWaiterTest, WaitsThatCannotRunOrAreCutOffAreRejected) {
    Promise<> pending = FrameWaiter::WaitFrames(5);
    // Switching the object off rejects the open wait right here, without another frame, so whoever
    // waits on it is not left pending.
    waiter->GetObject().SetActive(false);
    EXPECT_TRUE(pending.IsRejected());
    EXPECT_EQ(PromiseErrorMessage(pending.Error()),
              "Frame wait stopped: the FrameWaiter was disabled or destroyed");

    LogCapture log;
    // The waiter still exists but is inactive, so its routine cannot start. This gives the first
    // of the two logged errors; the wait after the destruction gives the second.
    EXPECT_TRUE(FrameWaiter::WaitFrame().IsRejected());
    waiter->GetObject().Destroy();
    Frames(1);
    EXPECT_EQ(FrameWaiter::Instance(), nullptr);
    Promise<> none = FrameWaiter::WaitFrame();
    EXPECT_EQ(PromiseErrorMessage(none.Error()), "No FrameWaiter in the scene");
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "Routine not started: a component of \"FrameWaiter\" is not active and enabled",
                  "Frame wait without a FrameWaiter in the scene"}));
}

}  // namespace
