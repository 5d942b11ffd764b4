#pragma once
// A sound being made: float samples at 44.1 kHz, mono or interleaved stereo.
#include <cstdint>
#include <vector>

namespace Maivor::Sounds {

constexpr int SampleRate = 44100;

int FramesOf(double seconds);

struct Sound {
    int Channels = 1;
    std::vector<float> Samples;

    static Sound Silence(double seconds, int channels = 1);
    int Frames() const { return static_cast<int>(Samples.size()) / Channels; }
    double Seconds() const { return static_cast<double>(Frames()) / SampleRate; }

    // Adds a mono sound at a time, with a gain and a pan (-1 left .. 1 right, equal power) when stereo.
    // Samples past the end are dropped, or wrapped to the start when `wrap` (a loop's tails).
    void Mix(const Sound& mono, double at, float gain = 1, float pan = 0, bool wrap = false);
    // Scales so the loudest sample reaches peak.
    void Normalize(float peak);
    // Short linear fades against clicks at the ends.
    void FadeEdges(double inSeconds, double outSeconds);
    float Peak() const;
};

}  // namespace Maivor::Sounds
