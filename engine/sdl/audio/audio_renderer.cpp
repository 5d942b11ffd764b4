/*
 * Mixes in blocks: Render takes the lock for the whole buffer, MixBlock clears the float block and
 * works out its gain range, MixVoice adds each audible voice, and Render then adds the sum to the
 * output, clamped to 16 bits. The mutex is shared with AudioSource, whose calls change the voices
 * being mixed, so such a call waits until the buffer is done. MixBlock, MixVoice, ReachEnd and
 * FreeOneShotVoice expect it to be held.
 */
#include "engine/sdl/audio/audio_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/audio/audio_clip.h"
#include "engine/sdl/audio/audio_format.h"
#include "engine/sdl/audio/audio_source.h"

namespace Engine {

AudioRenderer::AudioRenderer() {
    _gains.fill(1.0f);
    _targetGains.fill(1.0f);
}

AudioRenderer::~AudioRenderer() = default;

AudioSource& AudioRenderer::AddSource(std::string name, int group) {
    auto source = std::make_unique<AudioSource>(*this, std::move(name), group);
    std::lock_guard lock(_mutex);
    _sources.push_back(std::move(source));
    return *_sources.back();
}

void AudioRenderer::SetGroupGains(std::span<const float> gains) {
    std::lock_guard lock(_mutex);
    const std::size_t count = std::min(gains.size(), _targetGains.size());
    std::copy_n(gains.begin(), count, _targetGains.begin());
}

double AudioRenderer::Time() const {
    return static_cast<double>(RenderedFrames()) / AudioFormat::SampleRate;
}

// Frame serves as the age, as one-shots start at 0 and do not loop; a paused one keeps Playing set
// and so still counts as busy.
AudioVoice& AudioRenderer::FreeOneShotVoice() {
    AudioVoice* oldest = &_oneShots[0];
    for (auto& voice : _oneShots) {
        if (!voice.Playing) return voice;
        if (voice.Frame > oldest->Frame) oldest = &voice;
    }
    return *oldest;  // all busy: the one that has played longest gives way
}

void AudioRenderer::Render(std::int16_t* out, int frames) {
    std::lock_guard lock(_mutex);
    for (int offset = 0; offset < frames; offset += BlockFrames) {
        const int count = std::min(BlockFrames, frames - offset);
        MixBlock(offset, count, frames);
        std::int16_t* target = out + 2 * offset;
        for (int i = 0; i < 2 * count; ++i) {
            const float sum = static_cast<float>(target[i]) + _block[i];
            target[i] = static_cast<std::int16_t>(std::lrint(std::clamp(sum, -32768.0f, 32767.0f)));
        }
    }
    // Only after the last block, since every block of the buffer ramps from the old gains; the
    // next buffer starts where this one ended.
    _gains = _targetGains;
    _renderedFrames.fetch_add(frames, std::memory_order_acq_rel);
}

void AudioRenderer::MixBlock(int offset, int count, int frames) {
    std::fill_n(_block.begin(), 2 * count, 0.0f);
    // For 1024 frames the second block runs from 0.5 to 1, so a gain going from 1 to 0 falls from
    // 0.5 to 0 in it.
    const float from = static_cast<float>(offset) / static_cast<float>(frames);
    const float to = static_cast<float>(offset + count) / static_cast<float>(frames);
    auto mix = [&](AudioVoice& voice) {
        if (!voice.IsAudible()) return;
        const float start = _gains[voice.Group], end = _targetGains[voice.Group];
        MixVoice(voice, count, start + (end - start) * from, start + (end - start) * to);
    };
    for (auto& source : _sources) mix(source->_voice);
    for (auto& voice : _oneShots) mix(voice);
}

void AudioRenderer::ReachEnd(AudioVoice& voice) {
    // An empty looping clip must stop, or the loop in MixVoice would never advance.
    if (voice.Loop && voice.Clip->Frames() > 0) {
        voice.Frame = 0;
        return;
    }
    voice.Playing = false;
    voice.Frame = 0;
    if (voice.Owner != nullptr) voice.Clip = nullptr;  // a finished one-shot frees its voice
}

void AudioRenderer::MixVoice(AudioVoice& voice, int count, float gainFrom, float gainTo) {
    const std::int64_t length = voice.Clip->Frames();
    if (voice.Frame >= length) ReachEnd(voice);  // seeked to the end, or an empty clip
    const bool silent = gainFrom == 0 && gainTo == 0;
    const float step = (gainTo - gainFrom) / static_cast<float>(count);
    int done = 0;
    while (done < count && voice.Playing) {
        // Stops at the clip's end so that a loop can wrap within the block: a 200-frame clip fills
        // 512 frames as 200, 200 and 112.
        const int n = static_cast<int>(std::min<std::int64_t>(count - done, length - voice.Frame));
        if (!silent) {
            const std::int16_t* in = voice.Clip->Data() + 2 * voice.Frame;
            float* mixed = _block.data() + 2 * done;
            float gain = (gainFrom + step * static_cast<float>(done + 1)) * voice.Volume;  // ends on gainTo
            const float volumeStep = step * voice.Volume;
            for (int i = 0; i < n; ++i, gain += volumeStep) {
                mixed[2 * i] += static_cast<float>(in[2 * i]) * gain;
                mixed[2 * i + 1] += static_cast<float>(in[2 * i + 1]) * gain;
            }
        }
        done += n;
        // Advances even when silent, so the sounds of a muted group keep their place in time.
        voice.Frame += n;
        if (voice.Frame >= length) ReachEnd(voice);
    }
}

}  // namespace Engine
