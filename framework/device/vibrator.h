#pragma once
// Short vibrations that confirm the player's acts, with a stored switch ("VibrationEnabled": 1 on, 0 off,
// absent on). The platform's vibrator is reached through VibrationPlatform, which the platform layer installs
// before the component is created; without one (or on a device without a vibrator) Vibrate does nothing.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/runtime/component.h"
#include "framework/device/vibration_config.h"

namespace Denovra::Utility {

struct VibrationPlatform {
    std::function<bool()> HasVibrator;
    std::function<void(std::int64_t milliseconds)> Vibrate;
};

class Vibrator : public Engine::Component {
  public:
    static constexpr const char* VibrationKey = "VibrationEnabled";

    explicit Vibrator(const VibrationConfig* config) : _config(config) {}
    ~Vibrator() override;

    static bool Enabled();
    static void SetEnabled(bool enabled);
    static void Vibrate(VibrationType type);

    // The platform's vibrator; read when a Vibrator component is created.
    static void InstallPlatform(VibrationPlatform platform);
    // The milliseconds asked for a length in seconds: rounded to the nearest, halves to even.
    static std::int64_t Milliseconds(float seconds);
    // Forgets the cached switch, the vibrate call and the platform (tests, a newly opened store).
    static void Reset();

  protected:
    void Awake() override;

  private:
    const VibrationConfig* _config;
};

}  // namespace Denovra::Utility
