/*
 * Keeps no state of its own: each call goes straight to the encrypted preferences, and a write
 * while they are closed is dropped.
 */
#include "ui/common/color_blind_mode.h"

#include <string>

#include "engine/runtime/log.h"
#include "framework/storage/encrypted_player_prefs.h"

namespace Maivor::Common {

using Denovra::Utility::EncryptedPlayerPrefs;

bool ColorBlindMode::Enabled() {
    if (!EncryptedPlayerPrefs::IsOpen()) return false;
    // Only 1 is on; a stored 2 reads as off.
    return EncryptedPlayerPrefs::GetObjectOrEmpty<int>(Key, 0) == 1;
}

void ColorBlindMode::SetEnabled(bool on) {
    if (!EncryptedPlayerPrefs::IsOpen()) return;
    if (const auto stored = EncryptedPlayerPrefs::SetObject(Key, on ? 1 : 0); !stored.Ok())
        Engine::Log::Warning("ColorBlindMode: the switch was not stored: " + stored.Error());
}

}  // namespace Maivor::Common
