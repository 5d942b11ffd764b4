#pragma once
// Localization: the texts the player reads, one table per language, looked up by key.
//
// The tables are loaded once, on the first use of any operation, from the config that the config loader
// returns. The language is then chosen from the stored choice (the language store, key "Language"),
// else the device's system language, else a fallback: "Russian" for "Ukrainian" and "Belarusian",
// "English" for everything else. A language whose "good_localization" text is not true is never chosen.
// Every switch stores the chosen language and raises OnLocalize. Main thread only.
//
// The three seams are set by start-up before the first use: the config loader, the language store (the
// preference store) and the system language source (the device's preferred locale, through
// LanguageNameFromLocale). Unset, they give an empty config, nothing stored and no system language.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/runtime/event.h"
#include "framework/localization/localization_config.h"

namespace Denovra::Localization {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// key → text of one language; looked up with a string_view without building a string.
using TextTable = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

// "True" or "False" in any letter case; none for anything else.
std::optional<bool> ParseTextBool(std::string_view text);

class Localization {
  public:
    static constexpr std::string_view LanguageKey = "Language";
    static constexpr std::string_view GoodLocalizationKey = "good_localization";
    static constexpr std::string_view KeyNotFoundKey = "key_not_found";
    static constexpr std::string_view LocalizationConfigResourcesPath = "LocalizationConfig";
    static constexpr std::array<std::string_view, 2> FallbackLanguages = {"English", "Russian"};

    using ConfigLoader = std::function<LocalizationConfig()>;
    using StoredTextReader = std::function<std::optional<std::string>(std::string_view key)>;
    using StoredTextWriter = std::function<void(std::string_view key, std::string_view value)>;
    using SystemLanguageSource = std::function<std::string()>;

    // Called once, by the first TryInit, for the config asset LocalizationConfigResourcesPath.
    static void SetConfigLoader(ConfigLoader loader);
    // Where the chosen language is read from and stored, under LanguageKey.
    static void SetLanguageStore(StoredTextReader read, StoredTextWriter write);
    // The English name of the device's system language ("English", "Ukrainian", ...).
    static void SetSystemLanguageSource(SystemLanguageSource source);
    // Drops the tables, the current language, the seams and every OnLocalize handler.
    static void ResetForTests();

    // Loads the tables and chooses the language; does nothing once the tables exist.
    static void TryInit();

    // The text of `key` in the current language; the key itself (and a warning) when it is missing.
    static std::string Get(std::string_view key);
    // The text of `key` in `language`; the key itself (and a warning) when it is missing.
    static std::string Get(std::string_view key, std::string_view language);
    // As Get, but the text of "key_not_found" when the key is missing.
    static std::string GetSafe(std::string_view key);
    // `format` with every match of "{.+?}" replaced by Get of the text between the braces: the shortest
    // non-empty run up to the next "}" on the same line. So "{}" stays only when no "}" follows on its line.
    static std::string GetFormat(std::string_view format);
    static bool Exists(std::string_view key);

    static const std::string& Language();
    // Switches when `value` differs from the current language; an equal value raises no event.
    static void SetLanguage(std::string_view value);
    static const std::vector<std::string>& KnownLanguages();
    // Every key of every language, each once, in first-seen order.
    static const std::vector<std::string>& Keys();
    // The current language's table.
    static const TextTable& Dictionary();
    // That language's table; an empty table for a language the config does not have.
    static const TextTable& GetDictionary(std::string_view language);
    // That language's "good_localization" text as a boolean; false when missing or not a boolean.
    static bool IsGoodLanguage(std::string_view lang);
    static void SwitchLanguage(std::string_view newLanguage);

    // Raised after every language switch; holds one empty handler from the start.
    static Engine::Event<>& OnLocalize();

    // The running game never writes the config.
    static void SaveLocalizationConfig(const LocalizationConfig& localizationConfig);
};

}  // namespace Denovra::Localization
