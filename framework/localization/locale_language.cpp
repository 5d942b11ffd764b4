/*
 * Turns a locale code into an English language name by cutting off the language subtag, lowering
 * its case and looking it up in a fixed table. It keeps no state, and a code that is not in the
 * table gives an empty string.
 */
#include "framework/localization/locale_language.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Denovra::Localization {
namespace {

// ISO 639-1 codes (and the old codes some systems still report) → English names.
constexpr std::pair<std::string_view, std::string_view> LanguageNames[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"az", "Azerbaijani"}, {"be", "Belarusian"},
    {"bg", "Bulgarian"},  {"bn", "Bengali"},    {"bs", "Bosnian"},     {"ca", "Catalan"},
    {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},      {"el", "Greek"},
    {"en", "English"},    {"es", "Spanish"},    {"et", "Estonian"},    {"eu", "Basque"},
    {"fa", "Persian"},    {"fi", "Finnish"},    {"fil", "Filipino"},   {"fo", "Faroese"},
    {"fr", "French"},     {"ga", "Irish"},      {"gl", "Galician"},    {"he", "Hebrew"},
    {"hi", "Hindi"},      {"hr", "Croatian"},   {"hu", "Hungarian"},   {"hy", "Armenian"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"is", "Icelandic"},   {"it", "Italian"},
    {"iw", "Hebrew"},     {"ja", "Japanese"},   {"ka", "Georgian"},    {"kk", "Kazakh"},
    {"ko", "Korean"},     {"ky", "Kyrgyz"},     {"lt", "Lithuanian"},  {"lv", "Latvian"},
    {"mk", "Macedonian"}, {"ms", "Malay"},      {"nb", "Norwegian"},   {"nl", "Dutch"},
    {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},      {"pt", "Portuguese"},
    {"ro", "Romanian"},   {"ru", "Russian"},    {"sk", "Slovak"},      {"sl", "Slovenian"},
    {"sq", "Albanian"},   {"sr", "Serbian"},    {"sv", "Swedish"},     {"th", "Thai"},
    {"tl", "Filipino"},   {"tr", "Turkish"},    {"uk", "Ukrainian"},   {"uz", "Uzbek"},
    {"vi", "Vietnamese"}, {"zh", "Chinese"},
};

}  // namespace

std::string LanguageNameFromLocale(std::string_view code) {
    // Cutting at a separator instead of after two letters lets "fil" match. Without a separator,
    // end is npos and the whole code is taken.
    const std::size_t end = code.find_first_of("_-.@");
    std::string language(code.substr(0, end));
    // Lowers ASCII letters only, so the result does not depend on the C locale. The codes in the
    // table must therefore be lower case.
    std::ranges::transform(language, language.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    // Compares the whole subtag with the first member of each pair. "pt-BR" becomes "pt" and gives
    // "Portuguese"; "C" becomes "c", reaches the end of the table and gives an empty name.
    const auto* found = std::ranges::find(LanguageNames, std::string_view(language),
                                          &std::pair<std::string_view, std::string_view>::first);
    return found == std::end(LanguageNames) ? std::string() : std::string(found->second);
}

}  // namespace Denovra::Localization
