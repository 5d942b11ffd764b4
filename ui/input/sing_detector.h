#pragma once
// SingDetector: listens to the microphone and raises IsSinging while the player holds a sung note.
//
// The analysis works on mono float samples (-1..1) handed to Feed, so it runs the same on a capture
// device and on recorded samples. Every CheckInterval seconds of sound it looks at the last interval:
//   level        the RMS of SparseSamples samples spread evenly over it (cheap, and enough for a level)
//   voicing      the highest normalised autocorrelation of the interval's middle part over the lags of a
//                sung pitch (70 to 1000 Hz): near 1 for a held note, low for noise, clicks and speech
//                consonants
//   background   the moving average of the level over the last MA_N checks that were not singing
// A check counts as singing when the voicing reaches SingThreshold and the level stands at least
// SingIncreaseThreshold (as a share) above the background and above an absolute floor. IsSinging holds
// from the first singing check to the first that is not. A note is a single act: the game screen acts
// when the flag rises, not in every frame it stays up.
//
// While enabled, the detector records from the microphone (Device, at SampleRate) and feeds itself what
// was captured once per frame; with no microphone it simply never hears anything.
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/sdl/audio/audio_capture.h"

namespace Maivor::UI {

class SingDetector : public Engine::Component {
  public:
    static constexpr float CheckInterval = 0.25f;  // seconds of sound per check
    static constexpr int MA_N = 30;                // checks in the background level's average
    static constexpr int SparseSamples = 80;       // samples per level estimate
    static constexpr float DefaultSingThreshold = 0.8f;
    static constexpr float DefaultSingIncreaseThreshold = 0.4f;
    static constexpr float MinimumLevel = 0.01f;  // RMS; quieter is silence whatever the background
    static constexpr float LowestPitch = 70;      // Hz
    static constexpr float HighestPitch = 1000;   // Hz

    explicit SingDetector(int sampleRate = 16000, float singThreshold = DefaultSingThreshold,
                          float singIncreaseThreshold = DefaultSingIncreaseThreshold);
    ~SingDetector() override;

    static bool IsSinging() { return _isSinging; }
    static SingDetector* Instance() { return _instance; }

    // The capture device's name ("" = the default one); takes effect at the next enable.
    const std::string& Device() const { return _device; }
    void SetDevice(std::string device) { _device = std::move(device); }
    int SampleRate() const { return _sampleRate; }

    // Adds captured samples; runs a check for every full interval they complete.
    void Feed(std::span<const float> samples);
    // The last check's figures (tools, tests).
    float Level() const { return _level; }
    float Voicing() const { return _voicing; }
    float MovingAverage() const { return _movingAverage; }
    // Forgets the sound heard so far and lowers the flag.
    void Clear();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Check();
    float MeasureVoicing() const;

    static inline bool _isSinging = false;
    static inline SingDetector* _instance = nullptr;
    int _sampleRate;
    float _singThreshold;
    float _singIncreaseThreshold;
    std::string _device;
    std::vector<float> _clip;  // the interval being filled
    std::size_t _filled = 0;
    std::vector<float> _backgroundLevels;  // ring of the last MA_N background levels
    std::size_t _backgroundNext = 0;
    std::size_t _backgroundCount = 0;
    float _movingAverage = 0;
    float _level = 0;
    float _voicing = 0;
    std::unique_ptr<Engine::AudioCapture> _capture;  // open only while enabled
    std::vector<float> _captured;                    // what one frame's Read moves out of the capture
};

}  // namespace Maivor::UI
