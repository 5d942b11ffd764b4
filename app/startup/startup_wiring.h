#pragma once
// The platform pieces start-up plugs into the framework: the stored preferences in the data folder, the
// language tables and where the chosen language lives, the device's language, and the vibrator.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/result.h"
#include "framework/localization/localization_config.h"

namespace Maivor::App {

// Opens EncryptedPlayerPrefs in `dataDir` with the pass phrase of ResolveStorageSettings(settingsFile), or
// says what went wrong (never the pass phrase). A data folder that cannot be used (read-only, not a
// folder, a disk that refuses to write) does not stop the game: it logs one error and runs on a copy in
// memory of what the folder's store still holds, leaving the folder as it was.
Base::Result<void> OpenStorage(const std::filesystem::path& dataDir,
                               const std::optional<std::filesystem::path>& settingsFile);

// Every *.tsv of `folder`, in file-name order, read with ReadLanguageTable; a table that cannot be read is
// logged and left out.
Denovra::Localization::LocalizationConfig LoadLanguageTables(const std::filesystem::path& folder);

// The device's preferred locale as "ll_CC" ("uk_UA", "en"), from the platform; empty when the
// platform does not say.
std::string DeviceLocale();

// Localization's seams: its tables from `tableFolder` (read on first use), the chosen language stored as
// text under "Language" in EncryptedPlayerPrefs, the system language from `deviceLocale` mapped to its
// English name.
void WireLocalization(std::filesystem::path tableFolder, std::function<std::string()> deviceLocale);

// What feedback reports that only start-up knows: the total game time of the statistics, and the graphics
// interface of the open display ("no display" without one).
void WireFeedbackSources();

// A seed for the global random generator that differs from launch to launch (the platform's entropy
// source mixed with the clock), so every start deals a new first round unless --seed fixes it.
std::uint64_t VaryingSeed();

// The rumble device as the vibrator's platform, kept for the rest of the run; false, and the
// platform left unset, when the device has none. Call before the Vibrator component is created.
bool InstallRumbleVibration();
void ReleaseRumbleVibration();

}  // namespace Maivor::App
