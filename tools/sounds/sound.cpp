/*
 * Holds the sample arithmetic that sounds are assembled with: a silent buffer is made at its final
 * length, mono sounds are added into it, and the result is then scaled and faded in place. Times
 * become frame counts through FramesOf, so they round alike everywhere. Mixing never lengthens the
 * buffer and does not limit the sum, so Normalize belongs after the last Mix.
 */
#include "tools/sounds/sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Maivor::Sounds {

int FramesOf(double seconds) {
    return std::max(0, static_cast<int>(std::lround(seconds * SampleRate)));
}

Sound Sound::Silence(double seconds, int channels) {
    return Sound{channels, std::vector<float>(static_cast<std::size_t>(FramesOf(seconds)) * channels, 0.0f)};
}

void Sound::Mix(const Sound& mono, double at, float gain, float pan, bool wrap) {
    const int frames = Frames();
    // An empty target would make the wrap below divide by zero.
    if (frames == 0) return;
    const int start = FramesOf(at);
    // Pan -1..1 becomes an angle from 0 to a quarter turn. In the centre both factors are 1, so
    // gain is unchanged; hard left gives about 1.41 and 0.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * std::numbers::pi / 4;
    const float left = gain * static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
    const float right = gain * static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
    for (int i = 0; i < mono.Frames(); ++i) {
        int frame = start + i;
        if (frame >= frames) {
            if (!wrap) break;
            frame %= frames;
        }
        const float value = mono.Samples[i * mono.Channels];
        if (Channels == 1) {
            Samples[frame] += value * gain;
        } else {
            Samples[2 * frame] += value * left;
            Samples[2 * frame + 1] += value * right;
        }
    }
}

float Sound::Peak() const {
    float peak = 0;
    for (float s : Samples) peak = std::max(peak, std::abs(s));
    return peak;
}

void Sound::Normalize(float peak) {
    const float current = Peak();
    // Silence has no peak to scale by, and dividing by it would fill the buffer with invalid
    // numbers.
    if (current <= 0) return;
    for (float& s : Samples) s *= peak / current;
}

void Sound::FadeEdges(double inSeconds, double outSeconds) {
    const int frames = Frames();
    const int in = std::min(frames, FramesOf(inSeconds));
    const int out = std::min(frames, FramesOf(outSeconds));
    for (int i = 0; i < in; ++i)
        for (int c = 0; c < Channels; ++c) Samples[i * Channels + c] *= static_cast<float>(i) / in;
    for (int i = 0; i < out; ++i)
        for (int c = 0; c < Channels; ++c)
            Samples[(frames - 1 - i) * Channels + c] *= static_cast<float>(i) / out;
}

}  // namespace Maivor::Sounds
