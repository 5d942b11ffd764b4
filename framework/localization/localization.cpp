/*
 * Serves texts by key from tables that are built once, on first use, and held in a single static
 * State. The public lookups call TryInit, which runs the config loader, builds the tables and
 * picks the starting language. SwitchLanguage settles which language is really used, points
 * currentTable at its table, stores the choice and raises OnLocalize. The loader and the
 * stored-text reader have to be set before the first lookup, since TryInit uses them just once.
 */
#include "framework/localization/localization.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "engine/runtime/log.h"

namespace Denovra::Localization {
namespace {

struct State {
    bool loaded = false;   // the tables exist (they are missing until the first use)
    bool loading = false;  // the config loader is running
    // currentTable points into this map. An unordered_map keeps its elements in place when it
    // grows, and the tables are not rebuilt until ResetForTests replaces the whole state.
    std::unordered_map<std::string, TextTable, TextHash, std::equal_to<>> _fullDictionary;
    std::string _language;
    const TextTable* currentTable = nullptr;  // the table of _language, when the config has it
    std::vector<std::string> _knownLanguages;
    std::vector<std::string> _keys;

    Localization::ConfigLoader configLoader;
    Localization::StoredTextReader readStored;
    Localization::StoredTextWriter writeStored;
    Localization::SystemLanguageSource systemLanguage;
};

// Created on the first call, so the setters work whatever the order in which static objects are
// initialised.
State& Current() {
    static State state;
    return state;
}

Engine::Event<> WithEmptyHandler() {
    Engine::Event<> event;
    event.Add([] {});
    return event;
}

// Gives GetDictionary something lasting to refer to when the language is unknown.
const TextTable& EmptyTable() {
    static const TextTable empty;
    return empty;
}

std::string Quoted(std::string_view text) {
    return std::string(1, '"').append(text).append(1, '"');
}

std::string SystemLanguage() {
    const auto& source = Current().systemLanguage;
    return source ? source() : std::string();
}

bool IsKnown(std::string_view language) {
    return Current()._fullDictionary.contains(language);
}

// The pointer leads into the table itself, so callers copy the text. A null table, as when the
// current language is not in the config, counts as a missing key.
const std::string* FindText(std::string_view key, const TextTable* table) {
    if (!table) return nullptr;
    const auto text = table->find(key);
    return text == table->end() ? nullptr : &text->second;
}

const std::string* FindText(std::string_view key, std::string_view language) {
    const auto& tables = Current()._fullDictionary;
    const auto table = tables.find(language);
    if (table == tables.end()) return nullptr;
    const auto text = table->second.find(key);
    return text == table->second.end() ? nullptr : &text->second;
}

void WarnMissing(std::string_view key) {
    Engine::Log::Warning("Localization key not found: " + std::string(key));
}

// A repeated language or key keeps its first texts; the repeat is reported as a configuration error.
void BuildTables(const LocalizationConfig& config, State& state) {
    // Holds views of the config's own strings, which outlive this call. Keys are listed in the
    // order first met over all languages: a, b in the first and b, c in the second give a, b, c.
    std::unordered_set<std::string_view> seenKeys;
    for (const auto& language : config.Languages) {
        // The table is created empty before any text is read, so a language without texts still
        // counts as known.
        auto [entry, added] = state._fullDictionary.try_emplace(language.Name);
        if (!added) {
            Engine::Log::Error("Language " + Quoted(language.Name) + " is listed more than once");
            continue;
        }
        state._knownLanguages.push_back(language.Name);
        TextTable& table = entry->second;
        table.reserve(language.Dictionary.size());
        for (const auto& pair : language.Dictionary) {
            if (!table.try_emplace(pair.Key, pair.Value).second) {
                Engine::Log::Error("Language " + Quoted(language.Name) + " has the key " + Quoted(pair.Key) +
                                   " more than once");
                continue;
            }
            if (seenKeys.insert(pair.Key).second) state._keys.push_back(pair.Key);
        }
    }
}

}  // namespace

// The whole text must match apart from ASCII case: "TRUE" gives true, while "1" or "true " with a
// space gives no value.
std::optional<bool> ParseTextBool(std::string_view text) {
    const auto equalsIgnoringCase = [text](std::string_view word) {
        return std::ranges::equal(text, word, [](char a, char b) {
            const auto lower = [](char c) {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            };
            return lower(a) == lower(b);
        });
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    return std::nullopt;
}

void Localization::SetConfigLoader(ConfigLoader loader) {
    Current().configLoader = std::move(loader);
}

void Localization::SetLanguageStore(StoredTextReader read, StoredTextWriter write) {
    Current().readStored = std::move(read);
    Current().writeStored = std::move(write);
}

void Localization::SetSystemLanguageSource(SystemLanguageSource source) {
    Current().systemLanguage = std::move(source);
}

// Tables, texts and lists handed out by reference before this call must not be used after it.
// Handlers added to OnLocalize are dropped too.
void Localization::ResetForTests() {
    Current() = State{};
    OnLocalize() = WithEmptyHandler();
}

void Localization::TryInit() {
    State& state = Current();
    // The loading flag stops a loader that itself asks for a text from starting a second load;
    // such a call finds no table and gets its key back.
    if (state.loaded || state.loading) return;
    state.loading = true;
    LocalizationConfig config;
    if (state.configLoader)
        config = state.configLoader();
    else
        Engine::Log::Error("No loader for " + Quoted(LocalizationConfigResourcesPath) +
                           ": every text shows its key");
    BuildTables(config, state);
    // Must be set before SwitchLanguage, which calls TryInit again and looks into the finished
    // tables.
    state.loaded = true;
    state.loading = false;

    std::optional<std::string> stored;
    if (state.readStored) stored = state.readStored(LanguageKey);
    // A stored name is only a request: SwitchLanguage replaces it if the tables do not have it,
    // then writes the result back and raises OnLocalize, even on this first use.
    SwitchLanguage(stored ? *stored : SystemLanguage());
}

std::string Localization::Get(std::string_view key) {
    TryInit();
    if (const auto* text = FindText(key, Current().currentTable)) return *text;
    WarnMissing(key);
    return std::string(key);
}

std::string Localization::Get(std::string_view key, std::string_view language) {
    TryInit();
    if (const auto* text = FindText(key, language)) return *text;
    WarnMissing(key);
    return std::string(key);
}

// Decides by the key's presence, so that a text that happens to equal its key is still shown.
std::string Localization::GetSafe(std::string_view key) {
    TryInit();
    if (const auto* text = FindText(key, Current().currentTable)) return *text;
    WarnMissing(key);
    // If the config lacks this key as well, Get logs a second warning and returns the name of
    // KeyNotFoundKey.
    return Get(KeyNotFoundKey);
}

// Same result as replacing every match of "{.+?}": the shortest non-empty run up to the next "}",
// not crossing a line feed.
std::string Localization::GetFormat(std::string_view format) {
    TryInit();
    std::string result;
    result.reserve(format.size());
    std::size_t copied = 0;
    for (std::size_t open = format.find('{'); open != std::string_view::npos;
         open = format.find('{', open + 1)) {
        // Skips a brace inside a run already replaced: in "{a{b}" the key is "a{b", and the second
        // brace lies before copied.
        if (open < copied) continue;
        // Starts two past the brace because the run needs at least one character, so in "{}}" the
        // key is "}". For "Hi {name}!", open is 3, close stops at 8, the key is the 4 characters
        // between, and copied becomes 9.
        std::size_t close = open + 2;
        while (close < format.size() && format[close] != '}' && format[close] != '\n') ++close;
        // Without a usable closing brace the text stays as it is and is copied later. The first
        // test also covers a brace at the very end, where close lies past the text.
        if (open + 1 >= format.size() || format[open + 1] == '\n' || close >= format.size() ||
            format[close] != '}')
            continue;
        result.append(format.substr(copied, open - copied));
        result.append(Get(format.substr(open + 1, close - open - 1)));
        copied = close + 1;
    }
    result.append(format.substr(copied));
    return result;
}

bool Localization::Exists(std::string_view key) {
    TryInit();
    return FindText(key, Current().currentTable) != nullptr;
}

// Refers to the live string, so the value seen through it changes with the next switch; copy it to
// remember the old language.
const std::string& Localization::Language() {
    TryInit();
    return Current()._language;
}

void Localization::SetLanguage(std::string_view value) {
    TryInit();
    // Asking for the current language neither writes to the store nor raises the event.
    if (value != Current()._language) SwitchLanguage(value);
}

const std::vector<std::string>& Localization::KnownLanguages() {
    TryInit();
    return Current()._knownLanguages;
}

const std::vector<std::string>& Localization::Keys() {
    TryInit();
    return Current()._keys;
}

const TextTable& Localization::Dictionary() {
    return GetDictionary(Language());
}

const TextTable& Localization::GetDictionary(std::string_view language) {
    TryInit();
    const auto& tables = Current()._fullDictionary;
    const auto table = tables.find(language);
    return table == tables.end() ? EmptyTable() : table->second;
}

// Uses FindText directly, so an unknown language or a missing flag gives false without a warning.
bool Localization::IsGoodLanguage(std::string_view lang) {
    TryInit();
    const auto* good = FindText(GoodLocalizationKey, lang);
    return good && ParseTextBool(*good).value_or(false);
}

void Localization::SwitchLanguage(std::string_view newLanguage) {
    TryInit();
    State& state = Current();
    state._language = std::string(newLanguage);
    // The system language is tried only when the requested one is unknown. A known language that
    // is not marked good goes straight to the fallback: "Belarusian" without the mark becomes
    // "Russian", "German" without it becomes "English".
    if (!IsKnown(state._language)) state._language = SystemLanguage();
    if (!IsKnown(state._language) || !IsGoodLanguage(state._language))
        state._language =
            state._language == "Ukrainian" || state._language == "Belarusian" ? "Russian" : "English";
    const auto table = state._fullDictionary.find(state._language);
    // The fallback name is not checked against the config, so the pointer may be null, and Get
    // then returns keys.
    state.currentTable = table == state._fullDictionary.end() ? nullptr : &table->second;
    if (state.writeStored) state.writeStored(LanguageKey, state._language);
    // Raised last, so that handlers asking for texts already see the new language and table.
    OnLocalize().Raise();
}

Engine::Event<>& Localization::OnLocalize() {
    static Engine::Event<> event = WithEmptyHandler();
    return event;
}

void Localization::SaveLocalizationConfig(const LocalizationConfig&) {}

}  // namespace Denovra::Localization
