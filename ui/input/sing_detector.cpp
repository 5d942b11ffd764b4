/*
 * Gathers microphone samples into fixed intervals and judges each full one by loudness and
 * periodicity. Update drains the capture into Feed, which fills the clip and calls Check; Check
 * measures the level, then the voicing, and updates the shared flag and, when nothing is sung, the
 * background average. Enabling and disabling both start from a cleared state.
 */
#include "ui/input/sing_detector.h"

#include <algorithm>
#include <cmath>

namespace Maivor::UI {

namespace {
// The autocorrelation looks at this many samples from the middle of the interval; enough for a few
// periods of the lowest pitch at every sample rate in use.
constexpr float AnalysisSeconds = 0.064f;
}  // namespace

// The 4000 Hz floor keeps the clip at 1000 samples or more, so it is never empty. The buffers are
// sized from the clamped rate, which relies on _sampleRate being declared before them.
SingDetector::SingDetector(int sampleRate, float singThreshold, float singIncreaseThreshold)
    : _sampleRate(std::max(sampleRate, 4000)),
      _singThreshold(singThreshold),
      _singIncreaseThreshold(singIncreaseThreshold),
      _clip(static_cast<std::size_t>(static_cast<float>(_sampleRate) * CheckInterval)),
      _backgroundLevels(MA_N, 0.0f),
      _captured(_clip.size()) {
    _instance = this;
}

SingDetector::~SingDetector() {
    if (_instance == this) {
        _instance = nullptr;
        _isSinging = false;
    }
}

void SingDetector::OnEnable() {
    Clear();
    Engine::AudioCaptureSettings capture;
    capture.SampleRate = _sampleRate;
    capture.Device = _device;
    _capture = Engine::AudioCapture::Open(capture);
}

void SingDetector::OnDisable() {
    _capture.reset();
    Clear();
}

void SingDetector::Update() {
    if (!_capture) return;
    for (std::size_t read; (read = _capture->Read(_captured)) > 0;)
        Feed(std::span<const float>(_captured.data(), read));
}

void SingDetector::Clear() {
    _filled = 0;
    // The ring's old values may stay: with the count at 0 they are ignored until overwritten.
    _backgroundNext = _backgroundCount = 0;
    _movingAverage = _level = _voicing = 0;
    _isSinging = false;
}

void SingDetector::Feed(std::span<const float> samples) {
    while (!samples.empty()) {
        // With 3900 of 4000 samples filled, a block of 300 gives 100 to this check and leaves 200
        // for the next.
        const std::size_t take = std::min(samples.size(), _clip.size() - _filled);
        std::copy_n(samples.begin(), take, _clip.begin() + static_cast<std::ptrdiff_t>(_filled));
        _filled += take;
        samples = samples.subspan(take);
        if (_filled == _clip.size()) {
            Check();
            _filled = 0;
        }
    }
}

float SingDetector::MeasureVoicing() const {
    const auto window = std::min(_clip.size() / 2,
                                 static_cast<std::size_t>(AnalysisSeconds * static_cast<float>(_sampleRate)));
    const std::size_t start = (_clip.size() - window) / 2;
    const auto minLag = static_cast<std::size_t>(static_cast<float>(_sampleRate) / HighestPitch);
    // Capping the lag at start keeps x - lag inside the clip. At 16 kHz the lags run from 16 to
    // 228.
    const auto maxLag =
        std::min(static_cast<std::size_t>(static_cast<float>(_sampleRate) / LowestPitch), start);
    const float* x = _clip.data() + start;
    double energy = 0;
    for (std::size_t i = 0; i < window; ++i) energy += static_cast<double>(x[i]) * x[i];
    if (energy <= 0) return 0;
    float best = 0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        const float* y = x - lag;  // the same stretch one period earlier
        double cross = 0, shifted = 0;
        for (std::size_t i = 0; i < window; ++i) {
            cross += static_cast<double>(x[i]) * y[i];
            shifted += static_cast<double>(y[i]) * y[i];
        }
        // Dividing by both energies makes the score independent of loudness; a silent stretch is
        // skipped, as it would divide by zero.
        if (shifted > 0) best = std::max(best, static_cast<float>(cross / std::sqrt(energy * shifted)));
    }
    return best;
}

void SingDetector::Check() {
    double sum = 0;
    // A clip of 4000 samples gives a step of 50, reading samples 25, 75 and so on up to 3975.
    const std::size_t step = std::max<std::size_t>(1, _clip.size() / SparseSamples);
    int counted = 0;
    for (std::size_t i = step / 2; i < _clip.size() && counted < SparseSamples; i += step, ++counted)
        sum += static_cast<double>(_clip[i]) * _clip[i];
    _level = counted ? static_cast<float>(std::sqrt(sum / counted)) : 0;
    _voicing = _level >= MinimumLevel ? MeasureVoicing() : 0;

    // The first check has no background to beat. Later, a background of 0.05 needs a level of
    // about 0.07 at the default threshold.
    const bool louder = _backgroundCount == 0 || _level >= _movingAverage * (1 + _singIncreaseThreshold);
    const bool singing = _level >= MinimumLevel && _voicing >= _singThreshold && louder;
    if (!singing) {
        // Only sound that is not singing moves the background, so a long note does not raise it.
        _backgroundLevels[_backgroundNext] = _level;
        _backgroundNext = (_backgroundNext + 1) % _backgroundLevels.size();
        // Until the ring is full, only the entries written so far enter the average.
        _backgroundCount = std::min(_backgroundCount + 1, _backgroundLevels.size());
        double total = 0;
        for (std::size_t i = 0; i < _backgroundCount; ++i) total += _backgroundLevels[i];
        _movingAverage = static_cast<float>(total / static_cast<double>(_backgroundCount));
    }
    _isSinging = singing;
}

}  // namespace Maivor::UI
