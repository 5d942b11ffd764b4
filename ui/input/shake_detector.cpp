/*
 * Compares each acceleration reading with a running average and publishes the outcome in a flag
 * shared by all instances.
 */
#include "ui/input/shake_detector.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/input.h"

namespace Maivor::UI {

ShakeDetector::ShakeDetector(float shakeThreshold, float lowPassFilterFactor)
    : _shakeThreshold(shakeThreshold), _lowPassFilterFactor(std::clamp(lowPassFilterFactor, 0.0f, 1.0f)) {
    _instance = this;
}

ShakeDetector::~ShakeDetector() {
    // A newer detector may have taken over; its flag must survive this one.
    if (_instance == this) {
        _instance = nullptr;
        _isShaking = false;
    }
}

void ShakeDetector::Sample(Engine::Vector3 a) {
    _lowPassValue.X += (a.X - _lowPassValue.X) * _lowPassFilterFactor;
    _lowPassValue.Y += (a.Y - _lowPassValue.Y) * _lowPassFilterFactor;
    _lowPassValue.Z += (a.Z - _lowPassValue.Z) * _lowPassFilterFactor;
    // The average has already moved: at factor 0.2, a 2 g jump from rest leaves 1.6 g here.
    const float dx = _lowPassValue.X - a.X, dy = _lowPassValue.Y - a.Y, dz = _lowPassValue.Z - a.Z;
    _isShaking = std::sqrt(dx * dx + dy * dy + dz * dz) > _shakeThreshold;
}

void ShakeDetector::Update() {
    Sample(Engine::InputState::Of(*this).Acceleration());
}

}  // namespace Maivor::UI
