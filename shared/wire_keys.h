#pragma once
// The key material of the wire codec: the message pass phrase and the scrambling key. Both are
// settings that client and server must share. They live in the profile's settings file (by default
// settings/dev.json, members "MessagePassPhrase" and "ScrambleKey"); every program takes
// `--settings FILE`, and `--pass-phrase P` / `--scramble-key K` override the file's values. The values
// are never written to a log or an error text.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrane {

struct WireKeys {
    std::string PassPhrase;   // 29 characters: A-Z and 0-9
    std::string ScrambleKey;  // a GUID's text: 8-4-4-4-12 lower-case hexadecimal digits

    bool operator==(const WireKeys&) const = default;
};

// What is wrong with the form of a value (never the value itself), or nothing.
std::optional<std::string> PassPhraseFormError(std::string_view passPhrase);
std::optional<std::string> ScrambleKeyFormError(std::string_view scrambleKey);

struct WireKeysResult {
    WireKeys Keys;
    std::string Error;  // non-empty: the keys could not be chosen, and why
    bool Ok() const { return Error.empty(); }
};

// The settings file of this build (settings/dev.json in the source tree).
std::filesystem::path DefaultSettingsFile();

// Reads both keys from a settings file (a JSON object; other members are left to their owners).
WireKeysResult ReadWireKeys(const std::filesystem::path& settingsFile);

// The rule every program follows: the file of `--settings FILE` (else the default one), then
// `--pass-phrase P` and `--scramble-key K` over it. The options are taken out of args. When both keys
// are given on the command line, no file is needed.
WireKeysResult ResolveWireKeys(std::vector<std::string>& args);

}  // namespace Ostrane
