/*
 * Gathers the two wire keys from a JSON settings file and the command line, and hands them on once
 * both have the right form. ResolveWireKeys joins the parts: it reads the file unless the command
 * line gives both keys and names no file, lays the command line's keys over it and checks the
 * outcome. The options must have been filled by parsing the table of WireKeyOptionGroup before
 * that. The first fault found ends the work and comes back as a failed result.
 */
#include "shared/wire_keys.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/runtime/share_dir.h"

namespace Ostrane {

Base::Result<void> CheckPassPhraseForm(std::string_view passPhrase) {
    if (passPhrase.size() != 29) return Base::Fail("the message pass phrase must have 29 characters");
    // Plain range comparisons give the same answer in every locale, which isalnum does not
    // promise.
    for (const char c : passPhrase)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return Base::Fail("the message pass phrase may hold only upper-case letters A-Z and digits");
    return Base::Success();
}

Base::Result<void> CheckScrambleKeyForm(std::string_view scrambleKey) {
    constexpr std::string_view Shape = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    bool good = scrambleKey.size() == Shape.size();
    // A wrong length leaves good false, so the loop is skipped and scrambleKey[i] cannot run past
    // the end; the first bad character stops it too. Position 8 must hold a dash and position 9 a
    // digit or a to f, so an upper-case A fails there.
    for (std::size_t i = 0; good && i < Shape.size(); ++i) {
        const char c = scrambleKey[i];
        good = Shape[i] == '-' ? c == '-' : ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    }
    if (!good)
        return Base::Fail(
            "the scrambling key must be a GUID's text: 8-4-4-4-12 lower-case hexadecimal digits");
    return Base::Success();
}

std::filesystem::path DefaultSettingsFile() {
    return Engine::ShareDir() / "settings" / "dev.json";
}

namespace {

Base::Result<void> Checked(const WireKeys& keys) {
    // When both keys are wrong, only the pass phrase's fault is reported.
    if (Base::Result<void> checked = CheckPassPhraseForm(keys.PassPhrase); !checked) return checked;
    return CheckScrambleKeyForm(keys.ScrambleKey);
}

}  // namespace

Base::Result<WireKeys> ReadWireKeys(const std::filesystem::path& settingsFile) {
    std::ifstream in(settingsFile, std::ios::binary);
    if (!in) return Base::Fail("cannot read the settings file " + settingsFile.string());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The last argument turns exceptions off: bad syntax, or an empty file, gives a discarded
    // value for the next test to catch.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return Base::Fail("the settings file " + settingsFile.string() + " is not a JSON object");
    WireKeys keys;
    // The pairs point into keys, so one set of checks fills both fields. A number or null is
    // refused just like a missing member.
    for (const auto& [member, target] :
         {std::pair{"MessagePassPhrase", &keys.PassPhrase}, std::pair{"ScrambleKey", &keys.ScrambleKey}}) {
        const auto it = json.find(member);
        if (it == json.end() || !it->is_string())
            return Base::Fail("the settings file " + settingsFile.string() + " has no text \"" + member +
                              "\"");
        *target = it->get<std::string>();
    }
    if (const Base::Result<void> checked = Checked(keys); !checked)
        return Base::Fail("in the settings file " + settingsFile.string() + ": " + checked.Error());
    return keys;
}

Base::OptionGroup WireKeyOptionGroup(WireKeyOptions& options) {
    return {
        "wire keys (shared)",
        {Base::Value("--settings", "FILE", "the settings file with both keys (default: settings/dev.json)",
                     [&options](const std::string& value) -> Base::Result<void> {
                         // An empty path would otherwise count as given and keep ResolveWireKeys
                         // from falling back to the default file.
                         if (value.empty()) return Base::Fail("needs a file, not an empty text");
                         options.SettingsFile = value;
                         return Base::Success();
                     })
             .Needing("a file"),
         Base::Text("--pass-phrase", "P", "the message pass phrase, over the settings file's",
                    options.PassPhrase),
         Base::Text("--scramble-key", "K", "the scrambling key, over the settings file's",
                    options.ScrambleKey)}};
}

Base::Result<WireKeys> ResolveWireKeys(const WireKeyOptions& options) {
    WireKeys keys;
    // With --pass-phrase alone the file is still needed, as the scrambling key has to come from
    // it.
    if (options.SettingsFile || !options.PassPhrase || !options.ScrambleKey) {
        // A broken file is an error even when the command line replaces one of its keys.
        Base::Result<WireKeys> read = ReadWireKeys(options.SettingsFile.value_or(DefaultSettingsFile()));
        if (!read) return read;
        keys = std::move(*read);
    }
    if (options.PassPhrase) keys.PassPhrase = *options.PassPhrase;
    if (options.ScrambleKey) keys.ScrambleKey = *options.ScrambleKey;
    // The file's pair was checked on reading; this check covers the values that replaced them.
    if (const Base::Result<void> checked = Checked(keys); !checked) return Base::Fail(checked.Error());
    return keys;
}

}  // namespace Ostrane
