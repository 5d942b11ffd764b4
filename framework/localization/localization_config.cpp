/*
 * Checks a localization config and returns its errors as texts. ValidateLocalizationConfig walks
 * the languages in order and hands the first one of each name to ValidateLanguage, which appends
 * to the same list, so errors come in config order with missing fallbacks last. The sets hold
 * string views into the config, which must stay unchanged during the check.
 */
#include "framework/localization/localization_config.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

#include "framework/localization/localization.h"

namespace Denovra::Localization {
namespace {

std::string Quoted(std::string_view text) {
    return std::string(1, '"').append(text).append(1, '"');
}

// The first pair wins when a key occurs twice. Null means the key is absent; a key with an empty
// text is found.
const std::string* Find(const LocalizationConfig::Language& language, std::string_view key) {
    for (const auto& pair : language.Dictionary)
        if (pair.Key == key) return &pair.Value;
    return nullptr;
}

void ValidateLanguage(const LocalizationConfig::Language& language, std::vector<std::string>& errors) {
    const std::string name = "Language " + Quoted(language.Name);
    const std::string goodKey(Localization::GoodLocalizationKey);
    if (const auto* good = Find(language, goodKey); !good)
        errors.push_back(name + " has no " + Quoted(goodKey) + " key");
    else if (!ParseTextBool(*good))
        errors.push_back(name + ": " + Quoted(goodKey) + " is " + Quoted(*good) +
                         ", expected \"True\" or \"False\"");
    if (!Find(language, Localization::KeyNotFoundKey))
        errors.push_back(name + " has no " + Quoted(Localization::KeyNotFoundKey) + " key");

    std::set<std::string_view> keys;
    std::set<std::string_view> reported;
    // The first insert fails from the second occurrence on and the second insert succeeds once, so
    // a key present three times gives one error.
    for (const auto& pair : language.Dictionary)
        if (!keys.insert(pair.Key).second && reported.insert(pair.Key).second)
            errors.push_back(name + " has the key " + Quoted(pair.Key) + " more than once");
}

}  // namespace

std::vector<std::string> ValidateLocalizationConfig(const LocalizationConfig& config) {
    std::vector<std::string> errors;
    std::set<std::string_view> names;
    std::set<std::string_view> reported;
    for (const auto& language : config.Languages) {
        if (!names.insert(language.Name).second) {
            if (reported.insert(language.Name).second)
                errors.push_back("Language " + Quoted(language.Name) + " is listed more than once");
            // Only the first table of a name is checked; a later one is skipped whatever it holds.
            continue;
        }
        ValidateLanguage(language, errors);
    }
    for (const auto fallback : Localization::FallbackLanguages)
        if (!names.contains(fallback))
            errors.push_back("Fallback language " + Quoted(fallback) + " is missing");
    return errors;
}

}  // namespace Denovra::Localization
