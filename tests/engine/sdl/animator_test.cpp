// Animator: triggers pick transitions, clips tween fields and fire events.
#include <string>
#include <vector>

#include "engine/sdl/animator.h"
#include "engine/sdl/canvas_group.h"
#include "sdl_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

class AnimatorTest : public SdlFixture {
  protected:
    // A window with "idle", "show" (→ idle) and "hide" (sets the flag at its end), like every popup.
    void SetUp() override {
        SdlFixture::SetUp();
        Object& canvas = AddCanvas();
        Object& window = canvas.AddChild(MakeRect("Window", {0, 0, 500, 500}));
        group = &window.AddComponent<CanvasGroup>();
        animator = &window.AddComponent<Animator>();
        animator->AddState(
            AnimationClip("idle", 1, true).Event(0.5f, [this] { events.push_back("idle tick"); }));
        animator->AddState(AnimationClip("show", 0.3f)
                               .Tween(0, 0.3f, 0, 1, [this](float a) { group->SetAlpha(a); })
                               .Then("idle"));
        animator->AddState(AnimationClip("hide", 0.2f)
                               .Tween(0, 0.2f, 1, 0, [this](float a) { group->SetAlpha(a); })
                               .Event(0.2f, [this] {
                                   showNewWindow = true;
                                   events.push_back("hidden");
                               }));
        animator->AddTransition("show", "show");
        animator->AddTransition("hide", "hide");
        Frame();
    }

    CanvasGroup* group = nullptr;
    Animator* animator = nullptr;
    bool showNewWindow = false;
    std::vector<std::string> events;
};

TEST_F(AnimatorTest, ATriggerPlaysItsClipWhoseEventFiresAtTheEnd) {
    animator->SetTrigger("hide");
    Frame();
    EXPECT_EQ(animator->CurrentState(), "hide");
    EXPECT_NEAR(group->Alpha(), 1 - FrameTime / 0.2f, 1e-4);
    EXPECT_FALSE(animator->IsTriggerSet("hide"));  // used up by the transition
    Frames(4);
    EXPECT_FALSE(showNewWindow);
    Frames(2);
    EXPECT_TRUE(showNewWindow);
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"hidden"}));
    Frames(10);  // the clip holds its end and fires its event only once
    EXPECT_EQ(events, (std::vector<std::string>{"hidden"}));
}

TEST_F(AnimatorTest, AResetTriggerNeverFiresAndAFinishedClipGoesOnToItsNextState) {
    animator->SetTrigger("hide");
    animator->ResetTrigger("hide");
    animator->SetTrigger("show");
    Frames(5);
    EXPECT_EQ(animator->CurrentState(), "show");
    Frames(5);
    EXPECT_EQ(animator->CurrentState(), "idle");
    EXPECT_EQ(group->Alpha(), 1);
    EXPECT_FALSE(showNewWindow);
}

TEST_F(AnimatorTest, TriggersWithoutATransitionWaitAndLoopingEventsFireEveryRound) {
    animator->AddTransition("again", "show", "hide");  // only from "hide"
    animator->SetTrigger("again");
    Frames(60);  // two seconds of idle
    EXPECT_EQ(animator->CurrentState(), "idle");
    EXPECT_TRUE(animator->IsTriggerSet("again"));
    EXPECT_EQ(events, (std::vector<std::string>{"idle tick", "idle tick"}));
    animator->SetTrigger("hide");
    Frame();
    EXPECT_EQ(animator->CurrentState(), "hide");
    Frame();
    EXPECT_EQ(animator->CurrentState(), "show");  // the waiting trigger now has its transition
}

TEST(AnimationClipTest, TweensHoldTheirEndsAndEase) {
    float value = -1;
    AnimationClip clip("move", 2);
    clip.Tween(0.5f, 1, 10, 20, [&value](float v) { value = v; });
    clip.Sample(0);
    EXPECT_EQ(value, 10);
    clip.Sample(1);
    EXPECT_EQ(value, 15);
    clip.Sample(2);
    EXPECT_EQ(value, 20);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_NEAR(ApplyEase(Ease::OutBack, 1), 1, 1e-6);
}

}  // namespace
}  // namespace EngineSdlTest
