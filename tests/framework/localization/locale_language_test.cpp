/*
 * Checks that a locale code is turned into the English name of its language, using only the part
 * before the first separator, and that an unknown code gives an empty name.
 */
#include "framework/localization/locale_language.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Denovra::Localization::LanguageNameFromLocale;

TEST(LanguageNameFromLocale, UsesTheLanguageSubtagInAnyCase) {
    // Region, script, encoding and the part after @ do not matter, so "ru_RU.UTF-8" is read as
    // "ru". Older and three-letter codes count too, but a full name such as "english" is no code
    // and gives nothing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"en", "English"},
        {"en_US", "English"},
        {"EN-gb", "English"},
        {"ru", "Russian"},
        {"ru_RU.UTF-8", "Russian"},
        {"de-AT", "German"},
        {"uk", "Ukrainian"},
        {"be_BY", "Belarusian"},
        {"fr", "French"},
        {"pt-BR", "Portuguese"},
        {"zh-Hans-CN", "Chinese"},
        {"nb", "Norwegian"},
        {"iw", "Hebrew"},
        {"sr@latin", "Serbian"},
        {"fil", "Filipino"},
        {"xx", ""},
        {"C", ""},
        {"", ""},
        {"english", ""},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(LanguageNameFromLocale(code), name) << code;
}
