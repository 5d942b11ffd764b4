// Animator: triggers pick transitions, clips tween fields and fire events.
#include <string>
#include <vector>

#include "engine/sdl/animator.h"
#include "engine/sdl/canvas_group.h"
#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

class AnimatorTest : public TestSupport::DisplayFixture {
  protected:
    // A window with "idle", "show" (→ idle) and "hide" (sets the flag at its end), like every popup.
    void SetUp() override {
        DisplayFixture::SetUp();
        Object& canvas = AddCanvas();
        Object& window = canvas.AddChild(MakeRect("Window", {0, 0, 500, 500}));
        group = &window.AddComponent<CanvasGroup>();
        animator = &window.AddComponent<Animator>();
        // The first state added is the one the animator begins in, so idle has to come before the
        // others.
        animator->AddState(
            AnimationClip("idle", 1, true).Event(0.5f, [this] { events.push_back("idle tick"); }));
        animator->AddState(AnimationClip("show", 0.3f)
                               .Tween(0, 0.3f, 0, 1, [this](float a) { group->SetAlpha(a); })
                               .Then("idle"));
        // Without a Then the clip stays at its end once it is over, so alpha remains 0. The event
        // sits exactly at the clip's length, the edge where it could be missed or fired again.
        animator->AddState(AnimationClip("hide", 0.2f)
                               .Tween(0, 0.2f, 1, 0, [this](float a) { group->SetAlpha(a); })
                               .Event(0.2f, [this] {
                                   showNewWindow = true;
                                   events.push_back("hidden");
                               }));
        // The arguments are the trigger and then the state it leads to. With no third argument the
        // transition is not tied to one source state.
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
    // The frame that takes the transition also moves the new clip on. A frame is 1/30 s, so alpha
    // is 1 - 0.0333 / 0.2, about 0.83.
    EXPECT_NEAR(group->Alpha(), 1 - FrameTime / 0.2f, 1e-4);
    EXPECT_FALSE(animator->IsTriggerSet("hide"));  // used up by the transition
    // Five frames make 0.167 s, short of the event at 0.2 s. Six come to about 0.2 s, where
    // rounding could tip either way, so the next check waits for the seventh.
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
    // At 0.167 s show is still running; after ten frames, 0.333 s, it has passed its 0.3 s and
    // gone on to idle. Idle has no alpha tween, so alpha keeps the 1 that show left.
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
    // With the frame from SetUp idle has run for about 2.03 s, which passes its event at 0.5 s and
    // 1.5 s but not yet at 2.5 s.
    Frames(60);  // two seconds of idle
    EXPECT_EQ(animator->CurrentState(), "idle");
    EXPECT_TRUE(animator->IsTriggerSet("again"));
    EXPECT_EQ(events, (std::vector<std::string>{"idle tick", "idle tick"}));
    animator->SetTrigger("hide");
    // Only one transition is taken in this frame: the animator stops at hide, and the waiting
    // trigger gets its turn in the next one.
    Frame();
    EXPECT_EQ(animator->CurrentState(), "hide");
    Frame();
    EXPECT_EQ(animator->CurrentState(), "show");  // the waiting trigger now has its transition
}

TEST(AnimationClipTest, TweensHoldTheirEndsAndEase) {
    float value = -1;
    AnimationClip clip("move", 2);
    // The first two numbers are start and duration, so the tween runs from 0.5 to 1.5. Time 0 lies
    // before it and gives 10, time 1 is halfway and gives 15, time 2 lies after it and gives 20.
    clip.Tween(0.5f, 1, 10, 20, [&value](float v) { value = v; });
    clip.Sample(0);
    EXPECT_EQ(value, 10);
    clip.Sample(1);
    EXPECT_EQ(value, 15);
    clip.Sample(2);
    EXPECT_EQ(value, 20);
    // InQuad squares the progress: 0.5 * 0.5 = 0.25. OutQuad is its mirror image: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_NEAR(ApplyEase(Ease::OutBack, 1), 1, 1e-6);
}

// An event that changes the state: the new clip starts at 0 with its own values, whatever the old clip's
// time was and however the old one would have gone on.
TEST(AnimatorStateChange, AStateChangedFromAnEventStartsTheNewClipAtZero) {
    struct Case {
        const char* name;
        bool loop;
        float eventTime;
        float step;
    };
    // The event is passed with time to spare, passed in a step that also runs over the end,
    // reached together with the end, or passed again after a loop.
    const Case cases[] = {
        {"mid-clip, small step", false, 0.4f, 0.5f},
        {"mid-clip, step past the end", false, 0.4f, 2},
        {"at the clip's end", false, 1, 1},
        {"in a looping clip's next round", true, 0.2f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animator animator;
        float value = -1;
        int calls = 0;
        const int changeOnCall = c.loop ? 2 : 1;  // a looping clip changes in its second round
        animator.AddState(AnimationClip("a", 1, c.loop)
                              .Tween(0, 1, 100, 200, [&value](float v) { value = v; })
                              .Event(c.eventTime, [&] {
                                  if (++calls == changeOnCall) animator.Play("b");
                              }));
        animator.AddState(AnimationClip("b", 1).Tween(0, 1, 0, 10, [&value](float v) { value = v; }));
        // A step of 0 enters the first state and applies its values without using up time.
        animator.Advance(0);
        EXPECT_EQ(value, 100);
        // Stops at 0.5, after the event at 0.2 has fired once. The step of 1.5 then runs to 2.0
        // and passes the event again at 1.2, the second call, which switches to b.
        if (c.loop) animator.Advance(0.5f);  // past the first round's event
        animator.Advance(c.step);
        EXPECT_EQ(animator.CurrentState(), "b");
        // What is left of the step is dropped, not carried into b. With a step of 2 and the event
        // at 0.4, b would otherwise begin at 1.6, past its own end.
        EXPECT_EQ(animator.StateTime(), 0);
        EXPECT_EQ(value, 0) << "b's value at 0, not a's";
        animator.Advance(0.5f);
        EXPECT_FLOAT_EQ(value, 5);
    }
}

TEST(AnimationClipTest, ColourVectorAndCurveTracks) {
    Color color;
    Vector2 position;
    float curved = -1;
    AnimationClip clip("mixed", 2);
    clip.TweenColor(0, 1, Color::Hex(0x000000, 0), Color::Hex(0xff8040), [&color](Color c) { color = c; })
        .TweenVector(
            1, 1, {0, 0}, {100, -50}, [&position](Vector2 p) { position = p; }, Ease::InQuad)
        .Curve(0.5f, AnimationCurve::Linear(0, 1, 1, 3), [&curved](float v) { curved = v; });
    struct Sample {
        float time;
        Color color;
        Vector2 position;
        float curved;
    };
    // Halfway through the colour tween, 255, 128, 64 and alpha 255 become 128, 64, 32 and 128,
    // with 127.5 rounded up. The curve begins at 0.5, so time 1 reads it at 0.5: 1 + 0.5 * 2 = 2.
    // At 1.5 the vector is halfway, which InQuad turns into a quarter: 25 and -12.5.
    const Sample samples[] = {
        {0, Color{0, 0, 0, 0}, {0, 0}, 1},        {0.5f, Color{128, 64, 32, 128}, {0, 0}, 1},
        {1, Color::Hex(0xff8040), {0, 0}, 2},     {1.5f, Color::Hex(0xff8040), {25, -12.5f}, 3},
        {2, Color::Hex(0xff8040), {100, -50}, 3},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.time);
        clip.Sample(sample.time);
        EXPECT_EQ(color, sample.color);
        EXPECT_EQ(position, sample.position);
        EXPECT_FLOAT_EQ(curved, sample.curved);
    }
    EXPECT_EQ(clip.Length(), 2);
    // An overshooting ease stays within the colour's range.
    AnimationClip overshoot("overshoot", 1);
    overshoot.TweenColor(
        0, 1, Color::Hex(0x000000), Color::Hex(0xffffff), [&color](Color c) { color = c; }, Ease::OutBack);
    // At 0.7 the usual OutBack curve stands at about 1.08, which would take a channel to roughly
    // 275. It has to be held at 255 for the result to be white.
    overshoot.Sample(0.7f);
    EXPECT_EQ(color, Color::White());
}

}  // namespace
}  // namespace EngineSdlTest
