#pragma once
// The audio device: opens SDL_mixer's output in the mixing format, owns the mixer (groups, parameters,
// snapshots) and the renderer (sources), and feeds the renderer's sound to the output from SDL's audio
// thread. Update, once per frame, moves the snapshot blends on by the clock's unscaled frame time and hands
// the group gains to the renderer.
//
// Headless runs and tests open it with the "dummy" driver; the "disk" driver writes what was mixed to the
// file named by SDL_DISKAUDIOFILE. Only one device is open at a time.
#include <memory>
#include <string>
#include <string_view>

#include "engine/sdl/audio/audio_clip.h"
#include "engine/sdl/audio/audio_mixer.h"
#include "engine/sdl/audio/audio_renderer.h"
#include "engine/sdl/audio/audio_source.h"

namespace Engine {

struct AudioDeviceSettings {
    // SDL audio driver name ("dummy", "disk", "pulseaudio", ...); empty = SDL's choice (SDL_AUDIODRIVER).
    std::string Driver;
    int BufferFrames = 1024;
};

class AudioDevice {
  public:
    // The open device, or nullptr after logging why it could not be opened.
    static std::unique_ptr<AudioDevice> Open(const AudioDeviceSettings& settings = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    const std::string& DriverName() const { return _driver; }
    AudioMixer& Mixer() { return _mixer; }
    AudioRenderer& Renderer() { return *_renderer; }

    // A source playing into the named mixer group (Master when the name is unknown, logged).
    AudioSource& AddSource(std::string name, std::string_view group);

    // Loads a WAV or OGG file, converted to the mixing format; nullptr (logged) when it cannot be read.
    // The clip's name is the file name without its extension.
    std::unique_ptr<AudioClip> LoadClip(const std::string& path) const;

    // The audio clock: seconds of sound the device has played.
    double DspTime() const { return _renderer->Time(); }

    void Update();

  private:
    AudioDevice() = default;

    std::string _driver;
    AudioMixer _mixer;
    std::unique_ptr<AudioRenderer> _renderer = std::make_unique<AudioRenderer>();
    bool _open = false;
};

}  // namespace Engine
