#pragma once
// A clip: a sound held in memory in the mixing format (interleaved 16-bit stereo at AudioFormat::SampleRate).
// Its name is its asset name (a file's name without the extension). Clips are shared read-only; a clip must
// outlive every source that plays it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
  public:
    // samples: interleaved stereo frames in the mixing format.
    AudioClip(std::string name, std::vector<std::int16_t> samples);
    // A clip from mono samples in [-1, 1] at the mixing rate (used by tests and generated sounds).
    static AudioClip FromMono(std::string name, std::span<const float> samples);

    const std::string& Name() const { return _name; }
    std::int64_t Frames() const { return static_cast<std::int64_t>(_samples.size()) / 2; }
    double Length() const;  // seconds
    const std::int16_t* Data() const { return _samples.data(); }

  private:
    std::string _name;
    std::vector<std::int16_t> _samples;
};

}  // namespace Engine
