/*
 * Checks that a component's event subscriptions last no longer than its enabled life, and that
 * either side may go first. The tests build components in the fixture's scene, subscribe them to
 * events on the stack, then disable, deactivate or destroy the owner and raise the event again.
 * The handlers capture local counters by reference, so a handler left behind would show up as an
 * extra call.
 */
#include "engine/runtime/component.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/event.h"
#include "tests/support/scene_fixture.h"

using namespace Engine;
using namespace EngineTest;

namespace {

class SubscriptionTest : public SceneTest {};

// A handler subscribed in a live component, then something happens to it; the event is raised before
// and after the end of the frame. calls counts how often the handler ran.
TEST_F(SubscriptionTest, AHandlerEndsWithItsOwnersEnabledLife) {
    struct Case {
        std::string name;
        std::function<void(Recorder& owner)> act;
        int callsBeforeFrameEnd;
        int callsAfter;
    };
    // Every act that ends the subscription gives 0 calls even before the frame ends, so the
    // handler must go at once, not when destruction is carried out. Enabling the owner again does
    // not bring it back: the component has to subscribe anew.
    const Case cases[] = {
        {"nothing happens", [](Recorder&) {}, 1, 2},
        {"owner disabled", [](Recorder& owner) { owner.SetEnabled(false); }, 0, 0},
        {"owner's object deactivated", [](Recorder& owner) { owner.GetObject().SetActive(false); }, 0, 0},
        {"parent deactivated", [](Recorder& owner) { owner.GetObject().Parent()->SetActive(false); }, 0, 0},
        {"owner destroyed", [](Recorder& owner) { owner.Destroy(); }, 0, 0},
        {"owner's object destroyed", [](Recorder& owner) { owner.GetObject().Destroy(); }, 0, 0},
        {"disabled and enabled again",
         [](Recorder& owner) {
             owner.SetEnabled(false);
             owner.SetEnabled(true);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event<int> event;
        int calls = 0;
        // The owner sits under a parent of its own, so that one case can deactivate it from above
        // and the cleanup can remove both with one Destroy().
        Object& parent = scene->Root().AddChild("parent");
        Recorder& owner = AddRecorded("owner", &parent);
        const EventHandle handle = Subscribe(owner, event, [&calls](int) { ++calls; });
        EXPECT_TRUE(handle);
        c.act(owner);
        event.Raise(1);
        EXPECT_EQ(calls, c.callsBeforeFrameEnd);
        Frames(1);
        event.Raise(2);
        EXPECT_EQ(calls, c.callsAfter);
        parent.Destroy();
        Frames(1);
        EXPECT_TRUE(event.Empty()) << "nothing is left on the event";
    }
}

TEST_F(SubscriptionTest, AHandlerMayDisableItsOwnerWhileTheEventIsRaised) {
    Event<> event;
    Recorder& owner = AddRecorded("owner");
    Recorder& other = AddRecorded("other");
    int ownerCalls = 0, otherCalls = 0;
    owner.Subscribe(event, [&] {
        ++ownerCalls;
        // Removes the handler that is running at this moment. The raise must still go on to the
        // next subscriber, and the second raise must skip this one, hence 1 call against 2.
        owner.SetEnabled(false);
    });
    other.Subscribe(event, [&] { ++otherCalls; });
    event.Raise();
    event.Raise();
    EXPECT_EQ(ownerCalls, 1);
    EXPECT_EQ(otherCalls, 2) << "the other subscriber still hears it";
    EXPECT_EQ(owner.SubscriptionCount(), 0u);
}

TEST_F(SubscriptionTest, AnEventThatGoesFirstOrIsAssignedOverLeavesNothingDangling) {
    Recorder& owner = AddRecorded("owner");
    {
        // Destroyed before its subscriber: when the owner is disabled further down, it must not
        // reach for this event any more.
        Event<> shortLived;
        owner.Subscribe(shortLived, [] {});
    }
    Event<> assignedOver;
    int calls = 0;
    owner.Subscribe(assignedOver, [&calls] { ++calls; });
    Event<> fresh;
    fresh.Add([] {});
    assignedOver = fresh;  // the owner's handler is gone with the old handlers
    assignedOver.Raise();
    EXPECT_EQ(calls, 0);
    owner.SetEnabled(false);  // removes nothing from either: the first is gone, the second was renewed
    assignedOver.Raise();
    EXPECT_FALSE(assignedOver.Empty()) << "the copied handler stays";

    Recorder& dying = AddRecorded("dying");
    dying.Destroy();
    Event<> late;
    // The destroyed component is refused although the frame has not ended yet; accepting it would
    // leave a handler that nothing removes later.
    EXPECT_FALSE(dying.Subscribe(late, [] {})) << "refused once destroyed";
    EXPECT_TRUE(late.Empty());
}

}  // namespace
