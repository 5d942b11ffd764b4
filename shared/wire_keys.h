#pragma once
// The key material of the wire codec: the message pass phrase and the scrambling key. Both are
// settings that client and server must share. They live in the profile's settings file (by default
// settings/dev.json, members "MessagePassPhrase" and "ScrambleKey"); every program takes
// `--settings FILE`, and `--pass-phrase P` / `--scramble-key K` override the file's values
// (WireKeyOptionGroup). The values are never written to a log or an error text.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/option_table.h"
#include "base/result.h"

namespace Ostrane {

struct WireKeys {
    std::string PassPhrase;   // 29 characters: A-Z and 0-9
    std::string ScrambleKey;  // a GUID's text: 8-4-4-4-12 lower-case hexadecimal digits

    bool operator==(const WireKeys&) const = default;
};

// Whether a value has its form; else what is wrong with it (never the value itself).
Base::Result<void> CheckPassPhraseForm(std::string_view passPhrase);
Base::Result<void> CheckScrambleKeyForm(std::string_view scrambleKey);

// The settings file of this build (settings/dev.json in the source tree).
std::filesystem::path DefaultSettingsFile();

// Reads both keys from a settings file (a JSON object; other members are left to their owners).
Base::Result<WireKeys> ReadWireKeys(const std::filesystem::path& settingsFile);

// What the command line says about the keys.
struct WireKeyOptions {
    std::optional<std::filesystem::path> SettingsFile;  // --settings FILE
    std::optional<std::string> PassPhrase;              // --pass-phrase P
    std::optional<std::string> ScrambleKey;             // --scramble-key K
};

// `--settings FILE`, `--pass-phrase P`, `--scramble-key K`, read into options (which must outlive the table).
Base::OptionGroup WireKeyOptionGroup(WireKeyOptions& options);

// The rule every program follows: the file of `--settings FILE` (else the default one), then
// `--pass-phrase P` and `--scramble-key K` over it. When both keys are given on the command line, no file
// is needed.
Base::Result<WireKeys> ResolveWireKeys(const WireKeyOptions& options);

}  // namespace Ostrane
