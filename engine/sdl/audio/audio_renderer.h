#pragma once
// The renderer mixes every playing voice into the output, in the mixing format, and counts the frames it
// has produced: that count is the audio clock. The audio device calls Render from its own thread; tests
// call it by hand. Sources are owned here and live as long as the renderer.
//
// Group gains change by a straight ramp across each rendered buffer, so a volume step does not click.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/sdl/audio/audio_mixer.h"
#include "engine/sdl/audio/audio_voice.h"

namespace Engine {

class AudioSource;

class AudioRenderer {
  public:
    static constexpr int OneShotVoices = 24;

    AudioRenderer();
    ~AudioRenderer();
    AudioRenderer(const AudioRenderer&) = delete;
    AudioRenderer& operator=(const AudioRenderer&) = delete;

    // A new source whose sound goes to the mixer group of that index.
    AudioSource& AddSource(std::string name, int group);

    // Adds the next `frames` frames of every playing voice to out (interleaved stereo, 2 * frames samples),
    // which the caller has filled with silence or other sound, and moves the audio clock on.
    void Render(std::int16_t* out, int frames);

    // Gains of the mixer groups by index; the next Render ramps to them.
    void SetGroupGains(std::span<const float> gains);

    // Seconds of sound rendered so far.
    double Time() const;
    std::int64_t RenderedFrames() const { return _renderedFrames.load(std::memory_order_acquire); }

  private:
    friend class AudioSource;
    static constexpr int BlockFrames = 512;

    // Requires the lock.
    AudioVoice& FreeOneShotVoice();
    template <typename Visit>
    void ForOneShotsOf(const AudioSource* owner, Visit&& visit);
    void MixBlock(int offset, int count, int frames);
    void MixVoice(AudioVoice& voice, int count, float gainFrom, float gainTo);
    static void ReachEnd(AudioVoice& voice);

    std::mutex _mutex;
    std::vector<std::unique_ptr<AudioSource>> _sources;
    std::array<AudioVoice, OneShotVoices> _oneShots{};
    std::array<float, AudioMixer::MaximumGroups> _gains{};
    std::array<float, AudioMixer::MaximumGroups> _targetGains{};
    std::array<float, 2 * BlockFrames> _block{};
    std::atomic<std::int64_t> _renderedFrames = 0;
};

template <typename Visit>
void AudioRenderer::ForOneShotsOf(const AudioSource* owner, Visit&& visit) {
    for (auto& voice : _oneShots)
        if (voice.Owner == owner && voice.Clip != nullptr) visit(voice);
}

}  // namespace Engine
