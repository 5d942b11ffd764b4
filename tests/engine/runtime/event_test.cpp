/*
 * Checks the order of handlers and what adding or removing them inside a raise does.
 */
#include "engine/runtime/event.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Event, HandlersRunInOrderAndChangesDuringRaiseWaitForTheNextOne) {
    Event<int> event;
    std::vector<std::string> calls;
    EventHandle second;
    event.Add([&](int v) {
        calls.push_back(std::string("a").append(std::to_string(v)));
        // The second raise removes the same handle again, which must do nothing.
        event.Remove(second);
        event.Add([&](int w) { calls.push_back(std::string("c").append(std::to_string(w))); });
    });
    second = event.Add([&](int v) { calls.push_back(std::string("b").append(std::to_string(v))); });
    event.Raise(1);
    // Removal during a raise takes effect at once for handlers not yet called.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    calls.clear();
    event.Raise(2);
    // The first \"c\" was added during raise 1 and runs from raise 2 on; the one added during
    // raise 2 is not called yet.
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2"}));
    event.Clear();
    EXPECT_TRUE(event.Empty());
}
