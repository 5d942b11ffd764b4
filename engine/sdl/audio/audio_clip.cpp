/*
 * Keeps a sound as 16-bit stereo samples, left and right in turn; FromMono makes one from mono
 * floats by doubling each sample.
 */
#include "engine/sdl/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/audio/audio_format.h"

namespace Engine {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _samples(std::move(samples)) {
    if (_samples.size() % 2 != 0) _samples.pop_back();  // a torn last frame
}

AudioClip AudioClip::FromMono(std::string name, std::span<const float> samples) {
    std::vector<std::int16_t> stereo;
    stereo.reserve(samples.size() * 2);
    for (float s : samples) {
        // Clamped first, as a louder sample would not fit in 16 bits. 0.5 becomes 16384 and -1
        // becomes -32767.
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        stereo.push_back(value);
        stereo.push_back(value);
    }
    return AudioClip(std::move(name), std::move(stereo));
}

double AudioClip::Length() const {
    return static_cast<double>(Frames()) / AudioFormat::SampleRate;
}

}  // namespace Engine
