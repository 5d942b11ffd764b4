/*
 * Checks the static Localization class: which language it chooses, how it looks up texts and when
 * it notifies its listeners. The fixture supplies the config, the stored preferences and the
 * device language through callbacks, and the config is loaded at first use. That first use also
 * chooses a language, stores it and raises OnLocalize once, so tests that count switches have to
 * allow for it. All of this state is shared by the whole process, which is why each test begins
 * and ends with a reset.
 */
#include "framework/localization/localization.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/log.h"

using namespace Denovra::Localization;

namespace {

// Puts the two special keys in front of the given texts. The not-found text contains the language
// name, so a test can tell which language answered.
LocalizationConfig::Language MakeLanguage(std::string name, std::string good,
                                          std::vector<LocalizationConfig::KeyValuePair> texts) {
    // The name is only read here and is moved out in the return statement; moving it earlier would
    // leave the not-found text without it.
    texts.insert(texts.begin(),
                 {{"good_localization", std::move(good)}, {"key_not_found", "[" + name + " missing]"}});
    return {std::move(name), std::move(texts)};
}

LocalizationConfig TestConfig() {
    // German is the one language marked as not good. The others spell "true" in different ways,
    // which must all be accepted.
    return {{
        MakeLanguage("English", "True", {{"hello", "Hello"}, {"world", "World"}, {"same", "same"}}),
        MakeLanguage("Russian", "true", {{"hello", "Privet"}, {"only_russian", "Tolko"}}),
        MakeLanguage("German", "False", {{"hello", "Hallo"}}),
        MakeLanguage("Polish", "TRUE", {{"hello", "Czesc"}}),
    }};
}

// A clean Localization over TestConfig, with the stored preferences and the device language under the
// test's control.
class LocalizationTest : public testing::Test {
  protected:
    void SetUp() override {
        // The reset comes first, since it would otherwise remove the callbacks installed below. It
        // also drops the listener of an earlier call, so calling SetUp again within a test does
        // not count a switch twice.
        Localization::ResetForTests();
        Localization::SetConfigLoader([this] {
            ++loads;
            // The config is copied when the loader runs, not when it is installed, so a test can
            // still change it before its first use of Localization.
            return config;
        });
        Localization::SetLanguageStore(
            [this](std::string_view key) -> std::optional<std::string> {
                const auto found = stored.find(std::string(key));
                return found == stored.end() ? std::nullopt : std::optional(found->second);
            },
            [this](std::string_view key, std::string_view value) { stored[std::string(key)] = value; });
        Localization::SetSystemLanguageSource([this] { return systemLanguage; });
        Localization::OnLocalize().Add([this] { ++switches; });
    }
    // The callbacks hold a pointer to this fixture, so they must be gone before it is destroyed.
    void TearDown() override { Localization::ResetForTests(); }

    LocalizationConfig config = TestConfig();
    std::map<std::string, std::string> stored;
    std::string systemLanguage = "English";
    int loads = 0;
    int switches = 0;
};

TEST_F(LocalizationTest, FirstUseChoosesTheStoredThenTheDeviceLanguageThenAFallbackAndStoresIt) {
    struct Case {
        std::optional<std::string> stored;
        std::string system;
        std::string chosen;
    };
    // A stored language wins if it is good. A stored one that is known but not good leads to
    // English even when the device is Russian, while an unknown one is ignored and the device
    // decides. Ukrainian and Belarusian devices get Russian; other languages that are unknown or
    // not good get English.
    const std::vector<Case> cases = {
        {std::nullopt, "Russian", "Russian"},    {std::nullopt, "Ukrainian", "Russian"},
        {std::nullopt, "Belarusian", "Russian"}, {std::nullopt, "French", "English"},
        {std::nullopt, "", "English"},           {std::nullopt, "German", "English"},
        {"Polish", "Russian", "Polish"},         {"German", "Russian", "English"},
        {"Klingon", "Russian", "Russian"},       {"Klingon", "Ukrainian", "Russian"},
    };
    for (const auto& c : cases) {
        // Starts each case with no language chosen, so that Language() goes through the whole
        // choice again.
        SetUp();
        stored.clear();
        if (c.stored) stored["Language"] = *c.stored;
        systemLanguage = c.system;
        switches = 0;
        EXPECT_EQ(Localization::Language(), c.chosen) << c.stored.value_or("-") << " / " << c.system;
        EXPECT_EQ(stored["Language"], c.chosen);
        // Even the first choice counts as a switch and notifies once.
        EXPECT_EQ(switches, 1);
    }
}

TEST_F(LocalizationTest, TablesLoadOnceInAssetOrder) {
    EXPECT_EQ(Localization::KnownLanguages(),
              (std::vector<std::string>{"English", "Russian", "German", "Polish"}));
    // Keys are gathered over all languages in the order they first appear: English supplies the
    // first five, Russian adds one, and German and Polish add none.
    EXPECT_EQ(Localization::Keys(), (std::vector<std::string>{"good_localization", "key_not_found", "hello",
                                                              "world", "same", "only_russian"}));
    EXPECT_EQ(Localization::Get("hello", "German"), "Hallo");
    // The current language is English, with its three texts and the two special keys.
    EXPECT_EQ(Localization::Dictionary().size(), 5u);
    EXPECT_EQ(Localization::GetDictionary("Russian").at("only_russian"), "Tolko");
    EXPECT_TRUE(Localization::GetDictionary("Klingon").empty());
    EXPECT_EQ(loads, 1);
}

TEST_F(LocalizationTest, MissingKeyWarnsAndShowsTheKeyOrTheNotFoundText) {
    Engine::LogCapture log;
    EXPECT_EQ(Localization::Get("hello"), "Hello");
    EXPECT_TRUE(Localization::Exists("hello"));
    // The key exists in Russian, but the lookup covers only the current language, which is English
    // here.
    EXPECT_FALSE(Localization::Exists("only_russian"));
    EXPECT_TRUE(log.Warnings().empty());

    EXPECT_EQ(Localization::Get("only_russian"), "only_russian");
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Localization key not found: only_russian"});
    // Get falls back to the key itself, while GetSafe shows the current language's key_not_found
    // text.
    EXPECT_EQ(Localization::GetSafe("only_russian"), "[English missing]");
    EXPECT_EQ(Localization::GetSafe("hello"), "Hello");
    // A text equal to its key is a text, not a missing key.
    EXPECT_EQ(Localization::GetSafe("same"), "same");
    // An unknown language behaves like a missing key and returns the key, not the text of the
    // current language.
    EXPECT_EQ(Localization::Get("hello", "Klingon"), "hello");
}

TEST_F(LocalizationTest, GetFormatReplacesEveryKeyInBraces) {
    struct Case {
        std::string format;
        std::string text;
    };
    // A key runs from an opening brace to the nearest closing one, needs at least one character
    // and cannot cross a line break. So "{}}" has the key "}", and "{{hello}" has the key
    // "{hello", which is unknown and therefore shown as it is. An opening brace without a partner
    // stays in the text.
    const std::vector<Case> cases = {
        {"{hello}, dear {world}!", "Hello, dear World!"},
        {"plain text", "plain text"},
        {"{} stays", "{} stays"},
        {"{}\n{hello}", "{}\nHello"},
        {"{} and {hello}", "} and {hello"},  // the shortest run of one or more: "} and {hello"
        {"{hello}{world}", "HelloWorld"},
        {"{{hello}", "{hello"},
        {"{}}", "}"},
        {"{hel\nlo} {world}", "{hel\nlo} World"},
        {"{unknown} {", "unknown {"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Localization::GetFormat(c.format), c.text) << c.format;
}

TEST_F(LocalizationTest, SettingTheLanguageSwitchesStoresAndNotifiesOnlyOnChange) {
    EXPECT_EQ(Localization::Language(), "English");
    // The call above made the first choice and raised the event, so the counter is cleared to
    // count only the explicit switches.
    switches = 0;
    Localization::SetLanguage("English");
    EXPECT_EQ(switches, 0);

    Localization::SetLanguage("Russian");
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(stored["Language"], "Russian");
    EXPECT_EQ(Localization::Get("hello"), "Privet");

    // The fallback to English is a real change from Russian, so it is stored and notified like any
    // other switch.
    Localization::SetLanguage("German");  // not good: never chosen
    EXPECT_EQ(Localization::Language(), "English");
    EXPECT_EQ(stored["Language"], "English");
    EXPECT_EQ(switches, 2);
}

TEST_F(LocalizationTest, GoodLanguageReadsTrueOrFalseInAnyCase) {
    // These additions still count because nothing has loaded the config yet. A value that is
    // neither true nor false, a missing entry and an unknown language are all treated as not good.
    config.Languages.push_back({"Czech", {{"good_localization", "yes"}}});
    config.Languages.push_back({"Slovak", {}});
    EXPECT_TRUE(Localization::IsGoodLanguage("English"));
    EXPECT_TRUE(Localization::IsGoodLanguage("Polish"));
    EXPECT_FALSE(Localization::IsGoodLanguage("German"));
    EXPECT_FALSE(Localization::IsGoodLanguage("Czech"));
    EXPECT_FALSE(Localization::IsGoodLanguage("Slovak"));
    EXPECT_FALSE(Localization::IsGoodLanguage("Klingon"));
}

TEST_F(LocalizationTest, RepeatedLanguagesAndKeysKeepTheFirstTextsAndAreReported) {
    config.Languages[0].Dictionary.push_back({"hello", "Hi again"});
    config.Languages.push_back(MakeLanguage("Russian", "True", {{"hello", "Zdravstvuyte"}}));
    // The capture has to start before the first lookup, because that lookup loads the config and
    // reports the repeats.
    Engine::LogCapture log;
    EXPECT_EQ(Localization::Get("hello"), "Hello");
    EXPECT_EQ(Localization::Get("hello", "Russian"), "Privet");
    // The second Russian entry is dropped as a whole, which leaves the four original languages.
    EXPECT_EQ(Localization::KnownLanguages().size(), 4u);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"Language \"English\" has the key \"hello\" more than once",
                                        "Language \"Russian\" is listed more than once"}));
}

TEST_F(LocalizationTest, HandlersSeeTheNewLanguageAndMayUnsubscribe) {
    std::vector<std::string> seen;
    const auto handle =
        Localization::OnLocalize().Add([&seen] { seen.push_back(Localization::Get("hello")); });
    // As the first use, this call raises the event twice: once for English, chosen from the device
    // language, and once for the switch to Russian. The handler looks up its text during the
    // event, so "Hello" and "Privet" show that the new language is already in place by then. The
    // later switch back adds nothing, as the handler is removed.
    Localization::SetLanguage("Russian");
    Localization::OnLocalize().Remove(handle);
    Localization::SetLanguage("English");
    EXPECT_EQ(seen, (std::vector<std::string>{"Hello", "Privet"}));
}

// Runs without the fixture, so no loader, store or device language is installed, and English is
// still reported as the language.
TEST(LocalizationWithoutSeams, ShowsKeysAndSurvivesRaisingTheEvent) {
    Localization::ResetForTests();
    Engine::LogCapture log;
    EXPECT_EQ(Localization::Get("hello"), "hello");
    EXPECT_EQ(Localization::Language(), "English");
    // Two calls give one error, so the second does not report the problem again.
    EXPECT_EQ(log.Errors().size(), 1u);
    // No listener is registered after the reset, and raising the event must still work.
    Localization::OnLocalize().Raise();
    Localization::ResetForTests();
}

}  // namespace
