#pragma once
// ShakeDetector: raises IsShaking in every frame in which the phone's acceleration differs strongly from
// its smoothed value: a jolt, not a slow tilt. The smoothed value follows the readings with
// LowPassFilterFactor per frame, so a phone at rest settles on gravity and never counts as shaking. The
// flag follows the input frame by frame; the game screen decides how often a shake becomes an act.
// On desktop the engine's accelerometer stand-in shakes with the S key.
#include "engine/runtime/component.h"
#include "engine/sdl/geometry.h"

namespace Maivor::UI {

class ShakeDetector : public Engine::Component {
  public:
    static constexpr float DefaultShakeThreshold = 1.5f;  // g
    static constexpr float DefaultLowPassFilterFactor = 0.2f;

    explicit ShakeDetector(float shakeThreshold = DefaultShakeThreshold,
                           float lowPassFilterFactor = DefaultLowPassFilterFactor);
    ~ShakeDetector() override;

    static bool IsShaking() { return _isShaking; }
    static ShakeDetector* Instance() { return _instance; }

    // One reading: smooths it in and sets the flag (what Update does with the accelerometer).
    void Sample(Engine::Vector3 acceleration);
    Engine::Vector3 LowPassValue() const { return _lowPassValue; }

  protected:
    void OnEnable() override { _isShaking = false; }
    void OnDisable() override { _isShaking = false; }
    void Update() override;

  private:
    static inline bool _isShaking = false;
    static inline ShakeDetector* _instance = nullptr;
    float _shakeThreshold;
    float _lowPassFilterFactor;
    Engine::Vector3 _lowPassValue;
};

}  // namespace Maivor::UI
