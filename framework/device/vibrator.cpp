/*
 * Plays the configured vibration for an act when the stored switch is on. The static calls work on
 * file-wide state that Awake fills from the component and the installed platform, so the platform
 * must be installed before Awake runs.
 */
#include "framework/device/vibrator.h"

#include <cmath>

#include "framework/storage/encrypted_player_prefs.h"

namespace Denovra::Utility {
namespace {
Vibrator* g_instance = nullptr;
std::function<void(float seconds)> g_vibrateAction;
std::optional<bool> g_enabled;
VibrationPlatform g_platform;
const VibrationConfig* g_config = nullptr;
}  // namespace

Vibrator::~Vibrator() {
    // A component replaced by a later one must not clear the newer one's config.
    if (g_instance == this) {
        g_instance = nullptr;
        g_config = nullptr;
    }
}

void Vibrator::Awake() {
    g_instance = this;
    g_config = _config;
    if (!g_platform.Vibrate) return;  // no vibrator service on this platform: the call stays unset
    // The device is asked once here and the answer is kept in the call.
    const bool hasVibrator = g_platform.HasVibrator && g_platform.HasVibrator();
    g_vibrateAction = [hasVibrator, vibrate = g_platform.Vibrate](float seconds) {
        if (hasVibrator) vibrate(Milliseconds(seconds));
    };
}

bool Vibrator::Enabled() {
    // Read from storage once, then cached; any stored number other than 1 means off.
    if (!g_enabled) g_enabled = EncryptedPlayerPrefs::GetObjectOrEmpty<int>(VibrationKey, 1) == 1;
    return *g_enabled;
}

void Vibrator::SetEnabled(bool enabled) {
    g_enabled = enabled;
    (void)EncryptedPlayerPrefs::SetObject<int>(VibrationKey, enabled ? 1 : 0);
}

void Vibrator::Vibrate(VibrationType type) {
    if (!Enabled() || !g_vibrateAction || !g_config) return;
    // A type without an entry does not vibrate.
    if (const auto* entry = g_config->Find(type)) g_vibrateAction(entry->Length);
}

void Vibrator::InstallPlatform(VibrationPlatform platform) {
    g_platform = std::move(platform);
}

std::int64_t Vibrator::Milliseconds(float seconds) {
    const float milliseconds = seconds * 1000.0f;  // in single precision, as the length is configured
    // With the default rounding mode, 0.0625 s is 62.5 and gives 62, while 0.1875 s is 187.5 and
    // gives 188.
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(milliseconds)));
}

void Vibrator::Reset() {
    g_enabled.reset();
    g_vibrateAction = nullptr;
    g_platform = {};
}

}  // namespace Denovra::Utility
