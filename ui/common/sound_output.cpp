/*
 * Plays the game's sound through an opened device, or renders it into a buffer that nobody hears.
 * An object has one backend: either _device, or the _mixer and _renderer pair, and the methods
 * test _device to pick it. The silent output depends on regular calls to Update, since its clock
 * moves with the frames rendered there.
 */
#include "ui/common/sound_output.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/sdl/audio/audio_format.h"

namespace Maivor::Common {
namespace {

// The silent output mixes in pieces of this many frames, so its buffer is allocated once.
constexpr int ScratchFrames = 4096;

}  // namespace

std::unique_ptr<SoundOutput> SoundOutput::OpenDevice(const Engine::AudioDeviceSettings& settings) {
    auto device = Engine::AudioDevice::Open(settings);
    if (!device) return nullptr;
    std::unique_ptr<SoundOutput> output(new SoundOutput());
    output->_device = std::move(device);
    return output;
}

std::unique_ptr<SoundOutput> SoundOutput::Silent() {
    std::unique_ptr<SoundOutput> output(new SoundOutput());
    output->_mixer = std::make_unique<Engine::AudioMixer>();
    output->_renderer = std::make_unique<Engine::AudioRenderer>();
    output->_scratch.resize(static_cast<std::size_t>(ScratchFrames) * Engine::AudioFormat::Channels);
    return output;
}

std::unique_ptr<SoundOutput> SoundOutput::OpenDeviceOrSilent(const Engine::AudioDeviceSettings& settings) {
    if (auto output = OpenDevice(settings)) return output;
    Engine::Log::Warning("Audio: no audio device; the game runs without sound");
    return Silent();
}

Engine::AudioSource& SoundOutput::AddSource(std::string name, std::string_view group) {
    if (_device) return _device->AddSource(std::move(name), group);
    int index = _mixer->FindGroup(group);
    // A negative index means the group was not found; the source is still created, on the master
    // group, so the caller gets a usable reference.
    if (index < 0) {
        Engine::Log::Error("Audio: source \"" + name + "\" names unknown mixer group \"" +
                           std::string(group) + "\"");
        index = Engine::AudioMixer::MasterGroup;
    }
    return _renderer->AddSource(std::move(name), index);
}

int SoundOutput::LoadClips(const std::string& folder) {
    if (!_device) return 0;
    return _clips.LoadFolder(*_device, folder);
}

void SoundOutput::Update() {
    if (_device) {
        _device->Update();
        return;
    }
    _mixer->Update(Engine::Clock::UnscaledDeltaTime());
    std::array<float, Engine::AudioMixer::MaximumGroups> gains{};
    _mixer->Gains(gains);
    // The array has room for the maximum number of groups; the span covers just those the mixer
    // has.
    _renderer->SetGroupGains(std::span<const float>(gains.data(), _mixer->GroupCount()));
    // At a rate of 48000, a frame of 0.0167 s owes 801.6 frames: 801 are mixed now and 0.6 waits
    // for the next call, so rounding does not add up.
    _owedFrames += static_cast<double>(Engine::Clock::UnscaledDeltaTime()) * Engine::AudioFormat::SampleRate;
    auto frames = static_cast<std::int64_t>(std::floor(_owedFrames));
    _owedFrames -= static_cast<double>(frames);
    // 10000 frames are mixed as 4096, 4096 and 1808, so a long frame still fits the buffer.
    while (frames > 0) {
        const int piece = static_cast<int>(std::min<std::int64_t>(frames, ScratchFrames));
        std::fill(_scratch.begin(), _scratch.end(), std::int16_t{0});
        _renderer->Render(_scratch.data(), piece);
        frames -= piece;
    }
}

}  // namespace Maivor::Common
