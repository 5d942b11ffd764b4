#pragma once
// The device's rumble motor (a phone's vibrator, a game pad's rumble) through SDL haptics. Open() takes
// the first haptic device that can rumble; none when there is no such device (desktops, headless runs).
#include <cstdint>
#include <memory>

struct _SDL_Haptic;

namespace Engine {

class RumbleDevice {
  public:
    static std::unique_ptr<RumbleDevice> Open();
    ~RumbleDevice();
    RumbleDevice(const RumbleDevice&) = delete;
    RumbleDevice& operator=(const RumbleDevice&) = delete;

    // Rumbles at full strength for the given time; a request outside 1 ms .. 10 s is clamped to it.
    void Rumble(std::int64_t milliseconds);

  private:
    explicit RumbleDevice(_SDL_Haptic* haptic) : _haptic(haptic) {}
    _SDL_Haptic* _haptic;
};

}  // namespace Engine
