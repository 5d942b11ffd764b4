#pragma once
// Where the game's sound goes: the audio device, or nowhere. Both keep the same mixer, sources and clock,
// so everything above them behaves alike; without a device (no sound hardware, a headless run) the sound
// is mixed and thrown away, and the audio clock moves on by the frame clock's unscaled time, so waits on
// the audio clock end and a fixed frame step gives the same sounds on every run.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/audio/audio_clip_library.h"
#include "engine/sdl/audio/audio_device.h"
#include "engine/sdl/audio/audio_mixer.h"
#include "engine/sdl/audio/audio_renderer.h"

namespace Maivor::Common {

class SoundOutput {
  public:
    // The device's output; nullptr (logged by the device) when it cannot be opened.
    static std::unique_ptr<SoundOutput> OpenDevice(const Engine::AudioDeviceSettings& settings = {});
    // The output that plays nothing.
    static std::unique_ptr<SoundOutput> Silent();
    // The device's output, else the silent one.
    static std::unique_ptr<SoundOutput> OpenDeviceOrSilent(const Engine::AudioDeviceSettings& settings = {});

    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    bool HasDevice() const { return _device != nullptr; }
    Engine::AudioMixer& Mixer() { return _device ? _device->Mixer() : *_mixer; }
    Engine::AudioRenderer& Renderer() { return _device ? _device->Renderer() : *_renderer; }
    // A source playing into the named mixer group (Master when the name is unknown, logged).
    Engine::AudioSource& AddSource(std::string name, std::string_view group);
    // The audio clock: seconds of sound played.
    double DspTime() { return Renderer().Time(); }

    // Loads every clip of the folder; without a device nothing can be decoded and nothing is loaded.
    int LoadClips(const std::string& folder);
    Engine::AudioClipLibrary& Clips() { return _clips; }
    const Engine::AudioClipLibrary& Clips() const { return _clips; }

    // Once per frame: moves the mix on and, without a device, mixes the frame's share of sound.
    void Update();

  private:
    SoundOutput() = default;

    std::unique_ptr<Engine::AudioDevice> _device;
    std::unique_ptr<Engine::AudioMixer> _mixer;
    std::unique_ptr<Engine::AudioRenderer> _renderer;
    Engine::AudioClipLibrary _clips;
    std::vector<std::int16_t> _scratch;  // silent output: where a frame's sound is mixed
    double _owedFrames = 0;              // silent output: fractions of a sample frame carried over
};

}  // namespace Maivor::Common
