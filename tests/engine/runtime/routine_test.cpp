/*
 * Checks that coroutines started on a component run to their first wait at once, resume at fixed
 * points of the scene's frame, and end with their owner. Small coroutines write notes into the
 * owner's journal; a test steps frames and compares what Take hands over, which also empties the
 * journal for the next step. The expected notes depend on exact order: Update, then resumed
 * routines, then LateUpdate, then end-of-frame waits. Routines take references to flags and
 * recorders, so those must outlive the coroutine frame.
 */
#include "engine/runtime/routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/runtime/log.h"
#include "tests/support/scene_fixture.h"

using namespace Engine;
using namespace EngineTest;

namespace {

// Sets a flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
    bool& Destroyed;
    ~FrameGuard() { Destroyed = true; }
};

// With steps = 2 the start writes step0, the first frame step1 and the second frame done, so the
// routine outlasts its start by exactly steps frames.
Routine NoteSteps(Recorder& r, int steps) {
    for (int i = 0; i < steps; ++i) {
        r.Note("step" + std::to_string(i));
        co_await NextFrame();
    }
    r.Note("done");
}

Routine TickForever(Recorder& r, bool& frameDestroyed) {
    // The loop has no exit, so this guard's destructor runs only when the suspended frame is
    // destroyed from outside.
    FrameGuard guard{frameDestroyed};
    for (;;) {
        r.Note("tick");
        co_await NextFrame();
    }
}

// wait and what are taken by value, so the coroutine frame holds its own copies after the
// temporaries in the caller are gone.
Routine WaitThenNote(Recorder& r, SecondsWait wait, std::string what) {
    co_await wait;
    r.Note(what);
}

class RoutineTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        owner = &AddRecorded("owner");
        // This frame and the Take use up whatever the new component writes at first, so a test
        // sees only its own notes.
        Frames(1);
        Take();
    }
    Recorder* owner = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenResumesBetweenUpdateAndLateUpdate) {
    RoutineHandle handle = owner->StartRoutine(NoteSteps(*owner, 2));
    EXPECT_EQ(Take(), (Journal{"owner:step0"}));
    EXPECT_TRUE(handle.IsRunning());
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"owner:Update", "owner:step1", "owner:LateUpdate"}));
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"owner:Update", "owner:done", "owner:LateUpdate"}));
    EXPECT_FALSE(handle.IsRunning());

    // Started during Update, the first NextFrame is the next frame, not this frame's routine phase.
    owner->OnUpdate = [&] {
        owner->OnUpdate = nullptr;
        handle = owner->StartRoutine(NoteSteps(*owner, 1));
    };
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"owner:Update", "owner:step0", "owner:LateUpdate"}));
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"owner:Update", "owner:done", "owner:LateUpdate"}));
    EXPECT_EQ(scene->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, SecondsFollowScaledGameTimeAndRealSecondsDoNot) {
    Clock::SetTimeScale(0.5f);  // 0.25 s of real time per frame: 0.125 s of game time
    RoutineHandle game = owner->StartRoutine(WaitThenNote(*owner, Seconds(1), "game"));
    RoutineHandle real = owner->StartRoutine(WaitThenNote(*owner, RealSeconds(1), "real"));
    std::vector<int> endedAt(2, 0);
    for (int frame = 1; frame <= 10; ++frame) {
        Frames(1);
        // Slot 0 is the game wait and slot 1 the real one; zero means still running, so only the
        // first frame that finds the routine ended is stored. One second takes 1 / 0.125 = 8
        // frames of game time and 1 / 0.25 = 4 of real time.
        if (!real.IsRunning() && endedAt[1] == 0) endedAt[1] = frame;
        if (!game.IsRunning() && endedAt[0] == 0) endedAt[0] = frame;
    }
    EXPECT_EQ(endedAt, (std::vector<int>{8, 4}));
}

TEST_F(RoutineTest, WaitsEndOnTheFrameThatReachesTheTimeDespiteRounding) {
    // Neither 0.1f nor 0.3f is exact in binary, so three steps can add up to slightly less than
    // the wait; it must still end on the third frame, not the fourth.
    scene->SetFixedDeltaTime(0.1f);
    RoutineHandle wait = owner->StartRoutine(WaitThenNote(*owner, Seconds(0.3f), "waited"));
    RoutineHandle zero = owner->StartRoutine(WaitThenNote(*owner, Seconds(0), "zero"));
    EXPECT_TRUE(zero.IsRunning()) << "a time wait always lasts into a later frame";
    scene->Frame();
    scene->Frame();
    EXPECT_TRUE(wait.IsRunning());
    EXPECT_FALSE(zero.IsRunning());
    scene->Frame();
    EXPECT_FALSE(wait.IsRunning());
}

Routine WaitUntilSet(Recorder& r, const bool& flag) {
    co_await Until([&flag] { return flag; });
    r.Note("go");
}

TEST_F(RoutineTest, UntilChecksEveryFrameAndGoesOnAtOnceWhenAlreadyTrue) {
    bool flag = false;
    RoutineHandle handle = owner->StartRoutine(WaitUntilSet(*owner, flag));
    Frames(2);
    EXPECT_TRUE(handle.IsRunning());
    Take();
    owner->OnUpdate = [&] { flag = true; };
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"owner:Update", "owner:go", "owner:LateUpdate"}));

    owner->StartRoutine(WaitUntilSet(*owner, flag));
    EXPECT_EQ(Take(), (Journal{"owner:go"}));
}

Routine NoteAtEndsOfFrames(Recorder& r) {
    co_await EndOfFrame();
    r.Note("end");
    // Awaiting again at the end of a frame waits for the end of the next one, so the two notes are
    // a frame apart.
    co_await EndOfFrame();
    r.Note("end again");
}

TEST_F(RoutineTest, EndOfFrameComesAfterLateUpdate) {
    owner->StartRoutine(NoteAtEndsOfFrames(*owner));
    Frames(2);
    EXPECT_EQ(Take(), (Journal{"owner:Update", "owner:LateUpdate", "owner:end", "owner:Update",
                               "owner:LateUpdate", "owner:end again"}));
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnerAndTheirFramesAreFreed) {
    struct Case {
        const char* name;
        std::function<void(Recorder&, RoutineHandle&)> stop;
    };
    const std::vector<Case> cases = {
        {"component disabled", [](Recorder& r, RoutineHandle&) { r.SetEnabled(false); }},
        {"parent deactivated", [](Recorder& r, RoutineHandle&) { r.GetObject().Parent()->SetActive(false); }},
        {"object destroyed", [](Recorder& r, RoutineHandle&) { r.GetObject().Destroy(); }},
        {"component destroyed", [](Recorder& r, RoutineHandle&) { r.Destroy(); }},
        {"all stopped", [](Recorder& r, RoutineHandle&) { r.StopAllRoutines(); }},
        {"handle stopped", [](Recorder&, RoutineHandle& handle) { handle.Stop(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Object& parent = scene->Root().AddChild("parent");
        Recorder& ticker = AddRecorded("ticker", &parent);
        bool frameDestroyed = false;
        RoutineHandle handle = ticker.StartRoutine(TickForever(ticker, frameDestroyed));
        Frames(1);
        c.stop(ticker, handle);
        // Drops the ticks from before the stop, so any tick found after the next two frames would
        // come from a routine that survived.
        Take();
        Frames(2);
        for (const auto& line : Take()) EXPECT_NE(line, "ticker:tick");
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_TRUE(frameDestroyed);
        handle.Stop();  // no effect once ended
        parent.Destroy();
        Frames(1);
    }
}

TEST_F(RoutineTest, EndingTheSceneEndsRoutinesAndHandlesOutliveIt) {
    bool frameDestroyed = false;
    RoutineHandle handle = owner->StartRoutine(TickForever(*owner, frameDestroyed));
    // owner goes with the scene and must not be used after this, while the handle may still be
    // asked and stopped.
    scene.reset();
    EXPECT_TRUE(frameDestroyed);
    EXPECT_FALSE(handle.IsRunning());
    handle.Stop();
}

Routine StopsItself(Recorder& r, RoutineHandle& self, bool& frameDestroyed) {
    FrameGuard guard{frameDestroyed};
    // StartRoutine runs the body up to here before it returns, so self is assigned only while the
    // routine waits; stopping through it any earlier would use an empty handle.
    co_await NextFrame();
    // A running coroutine cannot have its frame destroyed under it, so Stop takes effect at the
    // next co_await and the note below is still written.
    self.Stop();
    r.Note("runs on to the next wait");
    co_await NextFrame();
    r.Note("never");
}

Routine DisablesItsOwner(Recorder& r, bool& frameDestroyed) {
    FrameGuard guard{frameDestroyed};
    co_await NextFrame();
    // OnDisable runs inside this call, which is why its note comes before the one below.
    r.SetEnabled(false);
    r.Note("runs on to the next wait");
    co_await NextFrame();
    r.Note("never");
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
    bool stoppedFrame = false, disabledFrame = false;
    RoutineHandle self;
    self = owner->StartRoutine(StopsItself(*owner, self, stoppedFrame));
    owner->StartRoutine(DisablesItsOwner(*owner, disabledFrame));
    Frames(3);
    Journal notes;
    for (auto& line : Take())
        if (!line.ends_with("Update")) notes.push_back(line);
    EXPECT_EQ(notes, (Journal{"owner:runs on to the next wait", "owner:OnDisable",
                              "owner:runs on to the next wait"}));
    EXPECT_TRUE(stoppedFrame);
    EXPECT_TRUE(disabledFrame);
}

// The shape of a long-lived search: Restart stops the running search and starts another.
class Search : public Component {
  public:
    bool Found = false;
    std::vector<int> Slices;  // the generation of each slice run

    void Restart(bool waitBeforeSearching) {
        // The old routine is stopped before its handle is overwritten, since it would otherwise
        // run on beside the new one with no handle here to stop it.
        _search.Stop();
        // Run gets the new generation by value, so each routine goes on writing the number it was
        // started with.
        _search = StartRoutine(Run(waitBeforeSearching, ++_generation));
    }
    bool IsSearching() const { return _search.IsRunning(); }

  private:
    Routine Run(bool waitBeforeSearching, int generation) {
        if (waitBeforeSearching) co_await Seconds(1);
        for (;;) {
            if (Found) break;
            Slices.push_back(generation);
            co_await NextFrame();
        }
    }

    RoutineHandle _search;
    int _generation = 0;
};

TEST_F(RoutineTest, RestartReplacesTheRunningSearch) {
    auto& search = scene->Root().AddChild("search").AddComponent<Search>();
    search.Restart(false);
    Frames(1);
    EXPECT_EQ(search.Slices, (std::vector<int>{1, 1}));
    search.Restart(true);
    // At 0.25 s a frame, one second ends on the fourth frame, so three leave the list unchanged.
    Frames(3);
    EXPECT_EQ(search.Slices, (std::vector<int>{1, 1})) << "waits one second of game time";
    Frames(1);
    EXPECT_EQ(search.Slices, (std::vector<int>{1, 1, 2}));
    search.Found = true;
    Frames(1);
    EXPECT_FALSE(search.IsSearching());
    EXPECT_EQ(scene->RunningRoutineCount(), 0u);
}

Routine Child(Recorder& r, bool& frameDestroyed, bool fail) {
    FrameGuard guard{frameDestroyed};
    r.Note("child start");
    co_await NextFrame();
    if (fail) throw std::runtime_error("lost");
    r.Note("child end");
}

Routine Parent(Recorder& r, bool& childDestroyed, bool childFails, bool catchIt) {
    r.Note("parent start");
    if (!catchIt) {
        // The child starts inside the parent's run, and an exception it throws comes out of this
        // co_await; here nothing catches it, so it ends the parent too.
        co_await Child(r, childDestroyed, childFails);
    } else {
        try {
            co_await Child(r, childDestroyed, childFails);
        } catch (const std::exception& e) {
            r.Note(std::string("caught ") + e.what());
        }
    }
    r.Note("parent end");
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsInlineAndStopsWithItsParent) {
    bool childDestroyed = false;
    RoutineHandle handle = owner->StartRoutine(Parent(*owner, childDestroyed, false, false));
    EXPECT_EQ(Take(), (Journal{"owner:parent start", "owner:child start"}));
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"owner:Update", "owner:child end", "owner:parent end", "owner:LateUpdate"}));
    EXPECT_TRUE(childDestroyed);

    childDestroyed = false;
    handle = owner->StartRoutine(Parent(*owner, childDestroyed, false, false));
    // The parent is suspended inside the child here, so stopping it must free the child's frame
    // too, without another scene frame.
    handle.Stop();
    EXPECT_TRUE(childDestroyed);
}

TEST_F(RoutineTest, ErrorsReachTheAwaitingRoutineOrEndTheRoutineWithALogLine) {
    LogCapture log;
    bool childDestroyed = false;
    owner->StartRoutine(Parent(*owner, childDestroyed, true, true));
    // The uncaught error skips this routine's "parent end", so the journal shows that note once
    // and this failure appears only in the log.
    RoutineHandle uncaught = owner->StartRoutine(Parent(*owner, childDestroyed, true, false));
    Take();
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"owner:Update", "owner:caught lost", "owner:parent end", "owner:LateUpdate"}));
    EXPECT_FALSE(uncaught.IsRunning());
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Routine of \"owner\" stopped by an error: lost"}));
}

Routine AwaitValue(Recorder& r, Promise<int> promise) {
    const int value = co_await promise;
    r.Note("got " + std::to_string(value));
}

Routine AwaitDone(Recorder& r, Promise<> promise) {
    try {
        // Awaiting a rejected promise throws its error here, so a routine handles it with an
        // ordinary catch.
        co_await promise;
        r.Note("resolved");
    } catch (const std::exception& e) {
        r.Note(std::string("failed: ") + e.what());
    }
}

Routine AwaitRoutine(Recorder& r, RoutineHandle other) {
    co_await other;
    r.Note("other ended");
}

TEST_F(RoutineTest, RoutinesAwaitPromisesAndOtherRoutines) {
    Promise<int> value;
    Promise<> failing;
    owner->StartRoutine(AwaitValue(*owner, value));
    owner->StartRoutine(AwaitDone(*owner, failing));
    owner->StartRoutine(AwaitDone(*owner, Promise<>::Resolved()));
    EXPECT_EQ(Take(), (Journal{"owner:resolved"})) << "a settled promise does not suspend";
    RoutineHandle steps = owner->StartRoutine(NoteSteps(*owner, 1));
    owner->StartRoutine(AwaitRoutine(*owner, steps));
    Take();

    owner->OnUpdate = [&] {
        owner->OnUpdate = nullptr;
        value.Resolve(7);
        failing.Reject("no network");
    };
    // steps finishes in this frame, and the routine awaiting it goes on in the same frame rather
    // than the next.
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"owner:Update", "owner:got 7", "owner:failed: no network", "owner:done",
                               "owner:other ended", "owner:LateUpdate"}));
}

TEST_F(RoutineTest, ARoutineIsNotStartedOnAnInactiveComponent) {
    LogCapture log;
    bool frameDestroyed = false;
    owner->GetObject().SetActive(false);
    // The coroutine body does not begin until it is started, so a refused one never builds its
    // FrameGuard and the flag stays false.
    RoutineHandle handle = owner->StartRoutine(TickForever(*owner, frameDestroyed));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(frameDestroyed) << "it never ran";
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "Routine not started: a component of \"owner\" is not active and enabled"}));
}

}  // namespace
