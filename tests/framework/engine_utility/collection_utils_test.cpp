// Random picks of the framework; they draw from the engine's global generator.
#include "framework/engine_utility/collection_utils.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <list>
#include <stdexcept>
#include <vector>

#include "framework/utility/callback_extensions.h"

using namespace Engine;
using Denovra::Utility::CollectionUtils;

namespace {

// Values start at 10, so value - 10 is the index that was drawn, and at() throws if a pick ever
// fell outside the five elements. Two hundred draws over five elements make a count of zero very
// unlikely, and the fixed state makes every run repeat the same picks.
TEST(CollectionUtils, APickTakesOneDrawAndCoversTheWholeRange) {
    Random::InitState(7);
    const std::vector<int> list{10, 11, 12, 13, 14};
    std::array<int, 5> seen{};
    for (int i = 0; i < 200; ++i) {
        // Compared around each pick, because code that depends on a repeatable generator shifts as
        // soon as a pick takes more or fewer draws than one.
        const auto draws = Random::DrawCount();
        const int value = CollectionUtils::Random(list);
        EXPECT_EQ(Random::DrawCount(), draws + 1);
        ++seen.at(value - 10);
    }
    for (int count : seen) EXPECT_GT(count, 0);

    // The same state gives the same index as RandomIndex, also for a list that is not an array.
    const RandomState state = Random::State();
    const int index = CollectionUtils::RandomIndex(list);
    // RandomIndex has moved the generator on, so the state is put back to let the linked list pick
    // use the very same draw.
    Random::SetState(state);
    const std::list<int> linked(list.begin(), list.end());
    EXPECT_EQ(CollectionUtils::Random(linked), list[index]);
}

// A seeded generator stand-in: returns the given numbers in turn and counts the calls.
struct FixedDraws {
    std::vector<int> Values;
    int Calls = 0;
    // The range arguments are ignored, so a test decides the index itself. A draw beyond the
    // supplied values throws from at().
    int Next(int, int) { return Values.at(Calls++); }
};

TEST(CollectionUtils, TheSeededFormDrawsOnceFromItsGenerator) {
    FixedDraws generator{{3}};
    const auto globalDraws = Random::DrawCount();
    // The draw of 3 is used as the index, which gives 'd', the fourth element.
    EXPECT_EQ(CollectionUtils::Random(std::vector<char>{'a', 'b', 'c', 'd', 'e'}, generator), 'd');
    EXPECT_EQ(generator.Calls, 1);
    EXPECT_EQ(Random::DrawCount(), globalDraws);
}

TEST(CollectionUtils, AWeightedPickNeverTakesAZeroWeight) {
    const std::vector<float> weights{1, 0, 3};
    const std::vector<int> elements{0, 1, 2};
    auto weight = [&](int element) { return weights[element]; };
    Random::InitState(11);
    bool sawFirst = false, sawThird = false;
    for (int i = 0; i < 400; ++i) {
        // The weights add up to 4, so r is the point on the weight line that the pick is about to
        // use. The state is saved before the draw and put back after it, so both see the same
        // number. With r = 0.5 the first element covers it; with r = 2.5 the first covers up to 1,
        // the second adds nothing and the third takes it.
        const RandomState state = Random::State();
        const float r = Random::Value() * 4;
        Random::SetState(state);
        const int picked = CollectionUtils::Random(elements, weight);
        EXPECT_EQ(picked, r <= 1 ? 0 : 2) << "r = " << r;
        sawFirst |= picked == 0;
        sawThird |= picked == 2;
    }
    EXPECT_TRUE(sawFirst && sawThird);
}

TEST(CollectionUtils, PickingFromNothingIsAClearError) {
    const std::vector<int> empty;
    EXPECT_THROW(CollectionUtils::Random(empty), std::out_of_range);
    EXPECT_THROW(CollectionUtils::Random(empty, [](int) { return 1.0f; }), std::out_of_range);
}

TEST(CallbackExtensions, SafeInvokeCallsOnlyAPresentCallback) {
    int calls = 0;
    std::function<void(int)> present = [&](int v) { calls += v; };
    std::function<void(int)> missing;
    Denovra::Utility::SafeInvoke(present, 2);
    Denovra::Utility::SafeInvoke(missing, 5);
    std::function<void()> none;
    Denovra::Utility::SafeInvoke(none);
    // Only the present callback adds its 2; the two empty functions must be passed over, as
    // calling one directly would throw std::bad_function_call.
    EXPECT_EQ(calls, 2);
}

}  // namespace
