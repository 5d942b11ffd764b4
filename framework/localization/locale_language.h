#pragma once
// The English name of the language of a locale code, as the language tables name their columns:
// "en", "en_US", "en-GB", "ru_RU.UTF-8", "de-AT" → "English", "English", "English", "Russian", "German".
// The language subtag decides (any letter case; "_", "-", "." and "@" end it). An unknown or empty code
// gives an empty name, which Localization treats as an unknown system language (it then falls back).
#include <string>
#include <string_view>

namespace Denovra::Localization {

std::string LanguageNameFromLocale(std::string_view code);

}  // namespace Denovra::Localization
