/*
 * Checks the conversions between decibels and linear gain that the mixer and renderer tests build
 * on, with their limits: -80 dB or less is full silence, and NaN never gets through.
 */
#include "engine/sdl/audio/audio_gain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;

TEST(AudioGainTest, DecibelsToGain) {
    struct Case {
        float Decibels;
        float Gain;
        float Tolerance;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first three rows have no tolerance because silence must be exactly 0. The -79.9 row
    // shows that the cut falls at -80 and not before.
    const Case cases[] = {
        {-80, 0, 0},
        {-200, 0, 0},
        {nan, 0, 0},
        {0, 1, 1e-6f},
        {-6, 0.501f, 0.001f},
        {-20, 0.1f, 1e-6f},
        {-79.9f, 1.01e-4f, 1e-6f},
        {6, 1.995f, 0.001f},
        {40, 10.0f, 1e-4f},  // capped at +20 dB
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DecibelsToGain(c.Decibels), c.Gain, c.Tolerance) << c.Decibels << " dB";
}

TEST(AudioGainTest, GainToDecibelsInvertsAboveSilence) {
    for (float decibels : {-60.0f, -12.5f, -6.0f, 0.0f, 12.0f})
        EXPECT_NEAR(GainToDecibels(DecibelsToGain(decibels)), decibels, 1e-3f);
    // Zero, negative and NaN gains have no usable logarithm, so they give the floor.
    EXPECT_EQ(GainToDecibels(0), SilenceDecibels);
    EXPECT_EQ(GainToDecibels(-1), SilenceDecibels);
    EXPECT_EQ(GainToDecibels(std::numeric_limits<float>::quiet_NaN()), SilenceDecibels);
}

TEST(AudioGainTest, BlendIsLinearInDecibelsAndClampsProgress) {
    // A quarter of the way from -80 to 0 is -60. Progress of -1 counts as 0, 3 as 1, and NaN as 0.
    EXPECT_FLOAT_EQ(BlendDecibels(-80, 0, 0.25f), -60);
    EXPECT_FLOAT_EQ(BlendDecibels(0, -80, 0.5f), -40);
    EXPECT_FLOAT_EQ(BlendDecibels(-10, -20, -1), -10);
    EXPECT_FLOAT_EQ(BlendDecibels(-10, -20, 3), -20);
    EXPECT_FLOAT_EQ(BlendDecibels(-10, -20, std::numeric_limits<float>::quiet_NaN()), -10);
}
