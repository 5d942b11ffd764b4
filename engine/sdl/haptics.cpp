/*
 * Holds one reference to SDL's haptic subsystem for as long as a device object lives: a successful
 * search keeps it for the destructor to give back, and a failed one gives it back at once.
 */
#include "engine/sdl/haptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/runtime/log.h"

namespace Engine {

std::unique_ptr<RumbleDevice> RumbleDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
            return std::unique_ptr<RumbleDevice>(new RumbleDevice(haptic));
        SDL_HapticClose(haptic);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

RumbleDevice::~RumbleDevice() {
    // The device has to close before its subsystem shuts down.
    SDL_HapticClose(_haptic);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void RumbleDevice::Rumble(std::int64_t milliseconds) {
    // Clamped before the cast, since a negative time would wrap to a huge unsigned one.
    const auto length = static_cast<Uint32>(std::clamp<std::int64_t>(milliseconds, 1, 10000));
    if (SDL_HapticRumblePlay(_haptic, 1.0f, length) != 0)
        Log::Warning(std::string("Rumble failed: ") + SDL_GetError());
}

}  // namespace Engine
