#include "engine/sdl/audio/audio_capture.h"

#include <SDL.h>

#include <atomic>
#include <string_view>

#include "engine/runtime/log.h"

namespace Engine {
namespace {

std::atomic<bool> noDeviceReported{false};

void ReportNoDevice(std::string_view why) {
    if (noDeviceReported.exchange(true)) return;
    Log::Info("Audio: no microphone (" + std::string(why) + "); singing will not be heard");
}

void SDLCALL CaptureInto(void* ring, Uint8* stream, int bytes) {
    // SDL's audio thread: the samples are mono floats, converted by SDL from what the device records.
    static_cast<SampleRing*>(ring)->Write(std::span<const float>(
        reinterpret_cast<const float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace

AudioCapture::AudioCapture(int sampleRate)
    : _ring(static_cast<std::size_t>(sampleRate)), _sampleRate(sampleRate) {}

std::unique_ptr<AudioCapture> AudioCapture::Open(const AudioCaptureSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportNoDevice(std::string("cannot start SDL audio: ") + SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || std::string_view(driver) == "dummy") {
        ReportNoDevice("the dummy audio driver records only silence");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioCapture> capture(new AudioCapture(settings.SampleRate));
    SDL_AudioSpec wanted{};
    wanted.freq = settings.SampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = static_cast<Uint16>(settings.BufferFrames);
    wanted.callback = CaptureInto;
    wanted.userdata = &capture->_ring;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts whatever the microphone records to the format asked for.
    capture->_device = SDL_OpenAudioDevice(settings.Device.empty() ? nullptr : settings.Device.c_str(), 1,
                                           &wanted, &obtained, 0);
    if (capture->_device == 0) {
        ReportNoDevice(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(capture->_device, 0);
    return capture;
}

AudioCapture::~AudioCapture() {
    if (_device == 0) return;
    // Closing waits for the callback to finish, so the ring outlives every write into it.
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace Engine
