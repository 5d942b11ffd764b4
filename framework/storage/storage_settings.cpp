/*
 * Finds the pass phrase for stored preferences and checks its form before handing it out.
 * ResolveStorageSettings picks one source; a file goes through LoadStorageSettings, while the
 * environment value is checked directly. Both paths end in CheckPassPhrase, and their errors are
 * prefixed with the file or variable at fault. Once a source is chosen, its failure is returned
 * and no later source is tried.
 */
#include "framework/storage/storage_settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/runtime/share_dir.h"

namespace Denovra::Utility {

Base::Result<void> CheckPassPhrase(std::string_view passPhrase) {
    // The length counts bytes, so this also bounds the loop below.
    if (passPhrase.size() != PassPhraseLength)
        return Base::Fail("the pass phrase must be " + std::to_string(PassPhraseLength) +
                          " characters long, not " + std::to_string(passPhrase.size()));
    bool upper = false, lower = false, digit = false, punctuation = false;
    for (const char c : passPhrase) {
        // A byte above 127 fails here whether char is signed (it is negative, below '!') or
        // unsigned (it is above '~').
        if (c < '!' || c > '~')
            return Base::Fail(
                "the pass phrase may hold only printable ASCII characters other than the blank");
        upper |= c >= 'A' && c <= 'Z';
        lower |= c >= 'a' && c <= 'z';
        digit |= c >= '0' && c <= '9';
        // The range test above has already removed blanks and control characters, so whatever is
        // not a letter or digit is punctuation.
        punctuation |= !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9');
    }
    if (!upper || !lower || !digit || !punctuation)
        return Base::Fail("the pass phrase must mix upper- and lower-case letters, digits and punctuation");
    return Base::Success();
}

Base::Result<StorageSettings> LoadStorageSettings(const std::filesystem::path& file) {
    const std::string where = "storage settings " + file.string() + ": ";
    std::ifstream in(file, std::ios::binary);
    if (!in) return Base::Fail(where + "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value instead of a throw. An
    // empty file ends the same way.
    const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) return Base::Fail(where + "is not a JSON object");
    const auto passPhrase = root.find("PassPhrase");
    if (passPhrase == root.end() || !passPhrase->is_string())
        return Base::Fail(where + "has no \"PassPhrase\" text");
    StorageSettings settings{passPhrase->get<std::string>()};
    if (Base::Result<void> checked = CheckPassPhrase(settings.PassPhrase); !checked)
        return Base::Fail(where + checked.Error());
    return settings;
}

const std::filesystem::path& DevelopmentStorageSettingsFile() {
    // The path is built on the first call and kept, so the returned reference stays valid for
    // later callers.
    static const std::filesystem::path file =
        Engine::ShareDir() / "settings" / "development_storage_settings.json";
    return file;
}

Base::Result<StorageSettings> ResolveStorageSettings(const std::optional<std::filesystem::path>& settingsFile,
                                                     const Engine::EnvironmentLookup& environment) {
    if (settingsFile) return LoadStorageSettings(*settingsFile);
    // A variable that is set but empty still counts as chosen: it fails the length check rather
    // than falling through to the development file.
    if (const std::optional<std::string> value = environment(PassPhraseVariable)) {
        if (Base::Result<void> checked = CheckPassPhrase(*value); !checked)
            return Base::Fail(std::string(PassPhraseVariable) + ": " + checked.Error());
        return StorageSettings{*value};
    }
    return LoadStorageSettings(DevelopmentStorageSettingsFile());
}

Base::Result<StorageSettings> ResolveStorageSettings(
    const std::optional<std::filesystem::path>& settingsFile) {
    return ResolveStorageSettings(settingsFile, [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // Unset must stay distinct from empty, because only unset lets the search go on. Building
        // a string from null would also be undefined.
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    });
}

}  // namespace Denovra::Utility
