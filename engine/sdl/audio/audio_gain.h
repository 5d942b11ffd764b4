#pragma once
// Volume arithmetic of the mixer: group volumes are decibels, the renderer multiplies by linear gains.
// -80 dB and below is silence (gain 0); 0 dB is unity gain.

namespace Engine {

constexpr float SilenceDecibels = -80.0f;
constexpr float MaximumDecibels = 20.0f;

// Linear amplitude factor of a volume in decibels: 0 at or below SilenceDecibels, 10^(dB/20) above.
float DecibelsToGain(float decibels);
// The volume in decibels of a linear gain; SilenceDecibels for gains at or below 10^-4.
float GainToDecibels(float gain);
// The volume a blend from `from` to `to` has reached after `progress` (0..1, clamped) of its time.
// Blending is linear in decibels, so a fade in from silence is quiet for most of its time and a fade
// out drops quickly: that is how a listener hears loudness.
float BlendDecibels(float from, float to, float progress);
// Clamps a volume into [SilenceDecibels, MaximumDecibels].
float ClampDecibels(float decibels);

}  // namespace Engine
