/*
 * Checks how promises settle, chain and combine, driving them by hand with Resolve and Reject and
 * reading the outcome back from the promise or from what a continuation recorded. Copies of a
 * promise share one state, so a test can keep one copy to settle while Then, Race or All works on
 * another. Settling runs the attached continuations inside the call itself, so the plain tests
 * need no frame loop. The owned-continuation test uses a scene, because there an Object decides
 * whether a continuation may still run.
 */
#include "engine/runtime/promise.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/scene_fixture.h"

using namespace Engine;

namespace {

TEST(Promise, SettlesOnceAndLaterCallsAreIgnored) {
    Promise<int> promise;
    std::vector<std::string> calls;
    promise.Then([&](int v) { calls.push_back("then " + std::to_string(v)); });
    promise.Catch([&](const PromiseError&) { calls.push_back("catch"); });
    EXPECT_TRUE(promise.IsPending());
    // The return value tells whether this call settled the promise: Resolve(1) wins, so the next
    // two calls return false and neither 2 nor "late" replaces the 1.
    EXPECT_TRUE(promise.Resolve(1));
    EXPECT_FALSE(promise.Resolve(2));
    EXPECT_FALSE(promise.Reject("late"));
    EXPECT_EQ(promise.Value(), 1);
    EXPECT_EQ(promise.Error(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"then 1"}));

    Promise<> rejected;
    int caught = 0;
    rejected.Catch([&](const PromiseError& e) {
        ++caught;
        EXPECT_EQ(PromiseErrorMessage(e), "first");
    });
    EXPECT_TRUE(rejected.Reject("first"));
    EXPECT_FALSE(rejected.Reject("second"));
    EXPECT_FALSE(rejected.Resolve());
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(rejected.State(), PromiseState::Rejected);
}

TEST(Promise, ContinuationsRunInAttachOrderAtSettlementOrAtOnceWhenAlreadySettled) {
    Promise<> promise;
    std::vector<int> order;
    promise.Then([&] { order.push_back(1); });
    promise.Then([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    promise.Resolve();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    promise.Then([&] { order.push_back(3); });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3})) << "ran before Then returned";
}

TEST(Promise, ThenChainsValuesAndFollowsReturnedPromises) {
    Promise<int> source;
    Promise<std::string> later;
    std::string result;
    source.Then([](int v) { return v * 2; })
        .Then([&](int v) {
            EXPECT_EQ(v, 42);
            // Returning a promise of a string hands its value, not the promise, to the next Then,
            // which therefore takes a plain string and does not run until later settles.
            return later;
        })
        .Then([&](const std::string& text) { result = text; });
    source.Resolve(21);
    EXPECT_TRUE(result.empty()) << "waits for the returned promise";
    later.Resolve("done");
    EXPECT_EQ(result, "done");
}

TEST(Promise, RejectionsSkipThenAndReachCatchWhichMayRecover) {
    Promise<int> source;
    int thenCalls = 0;
    std::string message;
    Promise<int> recovered = source
                                 .Then([&](int v) {
                                     ++thenCalls;
                                     return v;
                                 })
                                 .Catch([&](const PromiseError& e) {
                                     message = PromiseErrorMessage(e);
                                     return -1;
                                 });
    source.Reject("offline");
    EXPECT_EQ(thenCalls, 0);
    EXPECT_EQ(message, "offline");
    EXPECT_EQ(recovered.Value(), -1);

    // A throwing continuation rejects what it produces; a void Catch ends the chain as Promise<void>.
    Promise<void> handled = Promise<int>::Resolved(5)
                                .Then([](int) -> int { throw std::runtime_error("bad value"); })
                                .Catch([&](const PromiseError& e) { message = PromiseErrorMessage(e); });
    EXPECT_EQ(message, "bad value");
    EXPECT_TRUE(handled.IsResolved());

    // Resolutions pass Catch untouched.
    EXPECT_EQ(Promise<int>::Resolved(3).Catch([](const PromiseError&) { return 0; }).Value(), 3);
}

TEST(Promise, RaceSettlesLikeTheFirstToSettle) {
    Promise<int> slow, fast;
    Promise<int> race = Promise<int>::Race({slow, fast});
    // Settling order decides, not list order: slow stands first in the list, but fast settles
    // first, so the race takes 2 and the later 1 changes nothing.
    fast.Resolve(2);
    slow.Resolve(1);
    EXPECT_EQ(race.Value(), 2);

    Promise<> a, b;
    Promise<> failed = Promise<>::Race({a, b});
    b.Reject("b failed");
    a.Resolve();
    EXPECT_EQ(PromiseErrorMessage(failed.Error()), "b failed");

    // With nothing that could ever settle it, an empty race is rejected at once rather than left
    // pending.
    EXPECT_EQ(PromiseErrorMessage(Promise<int>::Race({}).Error()), "Race of no promises");
}

TEST(Promise, AllKeepsTheOrderOfItsPromisesAndFailsOnTheFirstRejection) {
    Promise<int> first, second, third;
    Promise<std::vector<int>> all = Promise<int>::All({first, second, third});
    // Results are placed by position in the list, not by arrival: settling as 3, 1, 2 still gives
    // {1, 2, 3}, and two of three leave the whole pending.
    third.Resolve(3);
    first.Resolve(1);
    EXPECT_TRUE(all.IsPending());
    second.Resolve(2);
    EXPECT_EQ(all.Value(), (std::vector<int>{1, 2, 3}));

    Promise<> x, y;
    Promise<> allVoid = Promise<>::All({x, y});
    // One rejection is enough to fail the whole, and x resolving afterwards does not undo it.
    y.Reject("y failed");
    x.Resolve();
    EXPECT_EQ(PromiseErrorMessage(allVoid.Error()), "y failed");

    // An empty list has nothing to wait for, so All resolves at once, the opposite of Race.
    EXPECT_TRUE(Promise<int>::All({}).Value().empty());
    EXPECT_TRUE(Promise<>::All({}).IsResolved());
}

TEST(Promise, ErrorsKeepTheirExceptionAndAnEmptyRejectionGetsAMessage) {
    Promise<> promise;
    promise.Reject(std::make_exception_ptr(std::out_of_range("index 7")));
    EXPECT_THROW(std::rethrow_exception(promise.Error()), std::out_of_range);
    EXPECT_EQ(PromiseErrorMessage(promise.Error()), "index 7");

    Promise<> empty;
    empty.Reject(PromiseError{});
    EXPECT_EQ(PromiseErrorMessage(empty.Error()), "rejected without an error");
    // An int is not a std::exception and has no what() to read, so a fixed text stands in.
    EXPECT_EQ(PromiseErrorMessage(std::make_exception_ptr(42)), "unknown error");
}

}  // namespace

namespace {

class OwnedContinuationTest : public EngineTest::SceneTest {};

// A continuation tied to an owner runs while the owner lives; once it is gone neither it nor what is
// chained after it runs, and its promise stays pending.
TEST_F(OwnedContinuationTest, AContinuationWhoseOwnerIsGoneDoesNotRun) {
    struct Case {
        const char* name;
        bool destroyOwner;
        bool settleBeforeAttach;
        bool reject;
    };
    const Case cases[] = {
        {"owner alive, resolved later", false, false, false},
        {"owner alive, rejected later", false, false, true},
        {"owner alive, already resolved", false, true, false},
        {"owner gone, resolved later", true, false, false},
        {"owner gone, rejected later", true, false, true},
        {"owner gone, already resolved", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& owner = scene->Root().AddChild("owner");
        Promise<int> source;
        auto settle = [&] { c.reject ? source.Reject("failed") : source.Resolve(5); };
        if (c.settleBeforeAttach) settle();
        // No frame runs between this and the Then and Catch below, because owner is a plain
        // reference that must still be valid when passed to them.
        if (c.destroyOwner) owner.Destroy();
        std::string seen, after;
        // The assignment yields a string reference, but the lambda returns a string by value, so
        // the chained promise carries its own copy of the text.
        Promise<std::string> then =
            source.Then(owner, [&](int v) { return seen = "value " + std::to_string(v); });
        Promise<> caught = source.Catch(owner, [&](const PromiseError& e) { seen = PromiseErrorMessage(e); });
        then.Then([&](const std::string& text) { after = text; });
        if (!c.settleBeforeAttach) settle();
        if (c.destroyOwner) {
            EXPECT_EQ(seen, "");
            EXPECT_EQ(after, "");
            EXPECT_TRUE(then.IsPending());
            EXPECT_TRUE(caught.IsPending());
        } else {
            EXPECT_EQ(seen, c.reject ? "failed" : "value 5");
            EXPECT_EQ(after, c.reject ? "" : "value 5");
            EXPECT_EQ(then.State(), c.reject ? PromiseState::Rejected : PromiseState::Resolved);
            // Resolved in both live outcomes: after a rejection because the handler ran, after a
            // resolution because Catch passes it on.
            EXPECT_TRUE(caught.IsResolved());
        }
        // Each case adds its own "owner", so a live one is destroyed here and the frame clears it
        // away before the next case.
        if (!c.destroyOwner) owner.Destroy();
        Frames(1);
    }
}

}  // namespace
