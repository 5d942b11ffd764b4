#include "engine/sdl/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstring>
#include <filesystem>

#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/sdl/audio/audio_format.h"

namespace Engine {
namespace {

bool deviceOpen = false;

void SDLCALL RenderInto(void* renderer, Uint8* stream, int bytes) {
    // SDL_mixer has filled the stream with silence and holds its lock around this call.
    static_cast<AudioRenderer*>(renderer)->Render(reinterpret_cast<std::int16_t*>(stream),
                                                  bytes / static_cast<int>(sizeof(std::int16_t) * 2));
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioDeviceSettings& settings) {
    if (deviceOpen) {
        Log::Error("Audio: the audio device is open already");
        return nullptr;
    }
    // The driver is chosen for this opening only; the hint goes back to what it was.
    const char* previous = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    const std::string previousDriver = previous != nullptr ? previous : "";
    if (!settings.Driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, settings.Driver.c_str());
    const int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!settings.Driver.empty()) {
        if (previous != nullptr)
            SDL_SetHint(SDL_HINT_AUDIODRIVER, previousDriver.c_str());
        else
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (started != 0) {
        Log::Error(std::string("Audio: cannot start SDL audio: ") + SDL_GetError());
        return nullptr;
    }
    // No format changes allowed: SDL converts to the device's own format behind the scenes.
    if (Mix_OpenAudioDevice(AudioFormat::SampleRate, AUDIO_S16SYS, AudioFormat::Channels,
                            settings.BufferFrames, nullptr, 0) != 0) {
        Log::Error(std::string("Audio: cannot open the audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    const char* driver = SDL_GetCurrentAudioDriver();
    device->_driver = driver != nullptr ? driver : "";
    device->_open = deviceOpen = true;
    Mix_HookMusic(RenderInto, device->_renderer.get());
    return device;
}

AudioDevice::~AudioDevice() {
    if (!_open) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

AudioSource& AudioDevice::AddSource(std::string name, std::string_view group) {
    int index = _mixer.FindGroup(group);
    if (index < 0) {
        Log::Error("Audio: source \"" + name + "\" names unknown mixer group \"" + std::string(group) + "\"");
        index = AudioMixer::MasterGroup;
    }
    return _renderer->AddSource(std::move(name), index);
}

std::unique_ptr<AudioClip> AudioDevice::LoadClip(const std::string& path) const {
    // The file is opened and closed here: SDL_mixer leaks the stream it was handed when it does not
    // recognise the format.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        Log::Error("Audio: cannot load clip \"" + path + "\": " + SDL_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    if (chunk == nullptr) {
        Log::Error("Audio: cannot load clip \"" + path + "\": " + Mix_GetError());
        return nullptr;
    }
    // The chunk is in the device format, which is the mixing format (no changes were allowed when opening).
    std::vector<std::int16_t> samples(chunk->alen / sizeof(std::int16_t));
    std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    return std::make_unique<AudioClip>(std::filesystem::path(path).stem().string(), std::move(samples));
}

void AudioDevice::Update() {
    _mixer.Update(Clock::UnscaledDeltaTime());
    std::array<float, AudioMixer::MaximumGroups> gains{};
    _mixer.Gains(gains);
    _renderer->SetGroupGains(std::span<const float>(gains.data(), _mixer.GroupCount()));
}

}  // namespace Engine
