/*
 * Compares Evaluate() with hand-worked values between, on and outside the keys, then checks that
 * adding a key at a time already taken leaves the number of keys unchanged.
 */
#include "engine/runtime/animation_curve.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(AnimationCurve, EvaluatesBetweenKeysAndHoldsTheEnds) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float value;
    };
    const AnimationCurve line = AnimationCurve::Linear(0, 0.5f, 1000, 2);
    // Flat at both ends, the curve covers 3s² - 2s³ of its height: time 0.2 of 2 is s = 0.1, so
    // 0.028 of 10 gives 0.28.
    const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 2, 10);
    // The last case is halfway from (1, 1) to (3, 5): the values give 0.5 + 2.5, the tangents 1
    // and 2 over a span of 2 give 0.25 - 0.5, together 2.75.
    const Case cases[] = {
        {"no keys", AnimationCurve(), 5, 0},
        {"one key", AnimationCurve::Constant(3), -10, 3},
        {"line at its start", line, 0, 0.5f},
        {"line in the middle", line, 500, 1.25f},
        {"line before its start", line, -5, 0.5f},
        {"line after its end", line, 5000, 2},
        {"smooth at the middle", smooth, 1, 5},
        {"smooth starts slowly", smooth, 0.2f, 0.28f},
        {"keys added out of order", AnimationCurve({{2, 4, 2, 2}, {0, 0, 2, 2}}), 1, 2},
        {"three keys, second segment", AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}, {3, 5, 2, 2}}), 2, 2.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-4);
    }
}

TEST(AnimationCurve, AKeyAtAnExistingTimeReplacesIt) {
    AnimationCurve curve({{0, 1}, {1, 2}});
    curve.AddKey({1, 7});
    ASSERT_EQ(curve.Keys().size(), 2u);
    EXPECT_EQ(curve.Evaluate(1), 7);
}

}  // namespace
