#pragma once
// Where the preference obfuscation gets its pass phrase. The pass phrase is a setting, never a constant
// of the code, and never appears in a log line or an error text.
//
// A settings file is a JSON object with a "PassPhrase" member (other members are ignored). The pass
// phrase is chosen, first match wins, from:
//   1. the settings file a program was told to use (maivor-cli: --prefs-settings FILE);
//   2. the environment variable MAIVOR_PREFS_PASS_PHRASE;
//   3. the development settings file of this source tree (development_storage_settings.json beside
//      this header), for development builds and tools.
// A value on the command line itself is not offered: other users of the machine can read it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "engine/runtime/data_dir.h"

namespace Denovra::Utility {

struct StorageSettings {
    std::string PassPhrase;
};

inline constexpr const char* PassPhraseVariable = "MAIVOR_PREFS_PASS_PHRASE";
inline constexpr std::size_t PassPhraseLength = 30;

// Whether `passPhrase` has the required form: 30 printable ASCII characters (blank excluded) with at
// least one upper-case letter, one lower-case letter, one digit and one punctuation character; else what
// is wrong with it. No error text ever holds the pass phrase itself.
Base::Result<void> CheckPassPhrase(std::string_view passPhrase);

Base::Result<StorageSettings> LoadStorageSettings(const std::filesystem::path& file);

const std::filesystem::path& DevelopmentStorageSettingsFile();

// The rule above. `environment` reads a variable (tests pass their own).
Base::Result<StorageSettings> ResolveStorageSettings(const std::optional<std::filesystem::path>& settingsFile,
                                                     const Engine::EnvironmentLookup& environment);
Base::Result<StorageSettings> ResolveStorageSettings(
    const std::optional<std::filesystem::path>& settingsFile);

}  // namespace Denovra::Utility
