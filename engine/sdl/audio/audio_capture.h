#pragma once
// AudioCapture: a microphone opened through SDL as mono float samples at a chosen rate. SDL's audio thread
// writes what it records into a SampleRing (sample_ring.h); the main thread takes it out with Read, once
// per frame. About a second of sound fits in the ring; if the reader falls further behind, the newest
// samples are dropped.
//
// No microphone is not a fault: with no capture device (headless runs and the "dummy" driver, which
// would only hand back silence, no device of that name, permission refused) Open returns nullptr and
// logs why as information, once per process, so a game without a microphone simply never hears anything.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/sdl/audio/sample_ring.h"

namespace Engine {

struct AudioCaptureSettings {
    int SampleRate = 16000;
    std::string Device;  // "" = the system's default microphone
    int BufferFrames = 512;
};

class AudioCapture {
  public:
    static std::unique_ptr<AudioCapture> Open(const AudioCaptureSettings& settings = {});
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    // Moves up to out.size() recorded samples into out, oldest first; returns how many.
    std::size_t Read(std::span<float> out) { return _ring.Read(out); }
    // Samples lost because Read was not called for too long, since the last call.
    std::size_t TakeDropped() { return _ring.TakeDropped(); }
    int SampleRate() const { return _sampleRate; }

  private:
    explicit AudioCapture(int sampleRate);

    SampleRing _ring;
    int _sampleRate;
    std::uint32_t _device = 0;
};

}  // namespace Engine
