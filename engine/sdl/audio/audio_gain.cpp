/*
 * Converts between decibels and linear gain; each comparison is written so that NaN falls to the
 * quiet or unmoved side.
 */
#include "engine/sdl/audio/audio_gain.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float DecibelsToGain(float decibels) {
    if (!(decibels > SilenceDecibels)) return 0.0f;  // also NaN
    // -20 dB gives 10^-1 = 0.1; anything above 20 dB is held at a gain of 10.
    return std::pow(10.0f, std::min(decibels, MaximumDecibels) / 20.0f);
}

float GainToDecibels(float gain) {
    if (!(gain > 1e-4f)) return SilenceDecibels;
    return ClampDecibels(20.0f * std::log10(gain));
}

float BlendDecibels(float from, float to, float progress) {
    if (!(progress > 0.0f)) return from;
    if (progress >= 1.0f) return to;
    return from + (to - from) * progress;
}

float ClampDecibels(float decibels) {
    if (std::isnan(decibels)) return SilenceDecibels;
    return std::clamp(decibels, SilenceDecibels, MaximumDecibels);
}

}  // namespace Engine
