/*
 * Stores a Sound as a WAV file, a fixed header followed by the samples in their stored order. Put
 * writes every number low byte first, whatever the machine's own byte order. The sizes are worked
 * out from the sample count beforehand, so the header needs no patching later.
 */
#include "tools/sounds/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace Maivor::Sounds {
namespace {

void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool WriteWav(const std::string& path, const Sound& sound) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto channels = static_cast<std::uint32_t>(sound.Channels);
    const auto dataBytes = static_cast<std::uint32_t>(sound.Samples.size() * 2);
    out.write("RIFF", 4);
    // Counts what follows this field: 36 header bytes plus the data, so 1000 samples give 2036.
    Put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, channels, 2);
    Put(out, SampleRate, 4);
    Put(out, SampleRate * channels * 2, 4);
    Put(out, channels * 2, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, dataBytes, 4);
    for (float s : sound.Samples) {
        // Clamping first keeps louder samples from wrapping round: 1.5 becomes 32767.
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put(out, static_cast<std::uint16_t>(value), 2);
    }
    return static_cast<bool>(out);
}

}  // namespace Maivor::Sounds
