#pragma once
// LocalizationConfig: every language's table of texts, in display order. Filled from the language tables
// (language_table.h) and handed to Localization through its config loader.
#include <string>
#include <vector>

namespace Denovra::Localization {

struct LocalizationConfig {
    struct KeyValuePair {
        std::string Key;
        std::string Value;
        bool operator==(const KeyValuePair&) const = default;
    };

    struct Language {
        std::string Name;  // the language's English name, as the device reports its system language
        std::vector<KeyValuePair> Dictionary;
        bool operator==(const Language&) const = default;
    };

    std::vector<Language> Languages;
    bool operator==(const LocalizationConfig&) const = default;
};

// The configuration errors of a config, one line each, in a stable order; empty when it is sound:
// every language holds "good_localization" ("True" or "False", any letter case) and "key_not_found",
// the fallback languages "English" and "Russian" exist, and no language name or key within a language
// occurs twice.
std::vector<std::string> ValidateLocalizationConfig(const LocalizationConfig& config);

}  // namespace Denovra::Localization
