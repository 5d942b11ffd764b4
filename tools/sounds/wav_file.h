#pragma once
#include <string>

#include "tools/sounds/sound.h"

namespace Maivor::Sounds {

// Writes a 16-bit PCM WAV file; false when the file cannot be written.
bool WriteWav(const std::string& path, const Sound& sound);

}  // namespace Maivor::Sounds
