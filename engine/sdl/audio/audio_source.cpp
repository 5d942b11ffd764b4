/*
 * Controls one main voice for the set clip and launches one-shots into the renderer's shared pool,
 * where it finds them again by their Owner. After construction the voices are changed only under
 * the renderer's mutex, as Render reads and advances them from the audio thread. The lock is not
 * recursive, so no method here calls another locking one while holding it.
 */
#include "engine/sdl/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/sdl/audio/audio_clip.h"
#include "engine/sdl/audio/audio_format.h"
#include "engine/sdl/audio/audio_renderer.h"

namespace Engine {

AudioSource::AudioSource(AudioRenderer& renderer, std::string name, int group)
    : _renderer(renderer), _name(std::move(name)), _group(group) {
    _voice.Group = group;
}

// One-shots already started play on; only the main voice is reset.
void AudioSource::SetClip(const AudioClip* clip) {
    std::lock_guard lock(_renderer._mutex);
    _clip = clip;
    _voice.Clip = clip;
    _voice.Playing = _voice.Paused = false;
    _voice.Frame = 0;
    _cued = false;
}

void AudioSource::SetLoop(bool loop) {
    std::lock_guard lock(_renderer._mutex);
    _loop = loop;
    _voice.Loop = loop;
}

void AudioSource::SetVolume(float volume) {
    std::lock_guard lock(_renderer._mutex);
    // NaN is tested first because clamp would let it through.
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    _voice.Volume = _volume;
}

void AudioSource::Play() {
    if (_clip == nullptr) return;
    std::lock_guard lock(_renderer._mutex);
    // After SetTime(2) on a stopped source this keeps frame 88200, if the clip is that long;
    // otherwise Play starts over, also when playing or paused.
    if (!_cued) _voice.Frame = 0;
    _cued = false;
    _voice.Playing = true;
    _voice.Paused = false;
}

void AudioSource::Stop() {
    std::lock_guard lock(_renderer._mutex);
    _voice.Playing = _voice.Paused = false;
    _voice.Frame = 0;
    _cued = false;
    _renderer.ForOneShotsOf(this, [](AudioVoice& voice) {
        voice.Playing = false;
        // Without a clip the voice no longer counts in OneShotsPlaying.
        voice.Clip = nullptr;
    });
}

void AudioSource::Pause() {
    std::lock_guard lock(_renderer._mutex);
    if (_voice.Playing) _voice.Paused = true;
    _renderer.ForOneShotsOf(this, [](AudioVoice& voice) { voice.Paused = true; });
}

void AudioSource::UnPause() {
    std::lock_guard lock(_renderer._mutex);
    _voice.Paused = false;
    _renderer.ForOneShotsOf(this, [](AudioVoice& voice) { voice.Paused = false; });
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    std::lock_guard lock(_renderer._mutex);
    AudioVoice& voice = _renderer.FreeOneShotVoice();
    // The volume is fixed at launch, so a later SetVolume does not reach it: 0.5 with a scale of
    // 0.5 stays at 0.25.
    voice = AudioVoice{.Clip = &clip,
                       .Frame = 0,
                       .Owner = this,
                       .Group = _group,
                       .Volume = _volume * std::clamp(volumeScale, 0.0f, 1.0f),
                       .Loop = false,
                       .Playing = true,
                       .Paused = false};
}

bool AudioSource::IsPlaying() const {
    std::lock_guard lock(_renderer._mutex);
    return _voice.IsAudible();
}

bool AudioSource::IsPaused() const {
    std::lock_guard lock(_renderer._mutex);
    return _voice.Playing && _voice.Paused;
}

int AudioSource::OneShotsPlaying() const {
    std::lock_guard lock(_renderer._mutex);
    int count = 0;
    // Paused one-shots count too, as they keep their clip.
    _renderer.ForOneShotsOf(this, [&count](AudioVoice&) { ++count; });
    return count;
}

double AudioSource::Time() const {
    std::lock_guard lock(_renderer._mutex);
    return static_cast<double>(_voice.Frame) / AudioFormat::SampleRate;
}

void AudioSource::SetTime(double seconds) {
    std::lock_guard lock(_renderer._mutex);
    const std::int64_t length = _clip != nullptr ? _clip->Frames() : 0;
    const double frame = std::isnan(seconds) ? 0.0 : seconds * AudioFormat::SampleRate;
    // The inner clamp keeps infinite and huge times within what llround can return; the outer one
    // limits the seek to the clip, so 2 s into a 44100-frame clip gives 44100.
    _voice.Frame = std::clamp(static_cast<std::int64_t>(std::llround(std::clamp(frame, 0.0, 9e15))),
                              std::int64_t{0}, length);
    _cued = !_voice.Playing;  // a seek while playing is not a start point for the next Play
}

}  // namespace Engine
