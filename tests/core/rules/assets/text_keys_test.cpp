// The bundled content is complete: every text key the assets or the code ask for exists in every
// language, and the asset folder validates without a finding.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/rules/assets/asset_database.h"

namespace Maivor::Core {
namespace {

namespace fs = std::filesystem;

// Keys the screens look up by name.
const std::vector<std::string> ScreenKeys = {
    "good_localization",
    "key_not_found",
    "language_name",
    "rule",
    "follow_rule",
    "generating",
    "seconds_short",
    "results_stage",
    "correct_moves",
    "mistakes",
    "popup_win",
    "difficulity_increased",
    "continue_previous_game",
    "really_quit",
    "incorrect_name",
    "options_on",
    "options_off",
    "leaderboard_you",
    "leaderboard_player",
    "shared_successfully",
    "sharing_failed",
    "issue_crashes",
    "issue_freezes",
    "issue_performance",
    "issue_gameplay",
    "issue_ui",
    "issue_visual_bugs",
    "issue_sound",
    "issue_text",
    "issue_other",
    "issue_not_selected",
    "thank_you_for_feedback",
};
constexpr int MinHelpPages = 4;
constexpr int MinTickerLines = 12;

using KeySet = std::set<std::string, std::less<>>;

class BundledTexts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        AssetLoadOptions options;
        options.RunValidation = true;
        Database = AssetDatabase::Load(fs::path(MAIVOR_SOURCE_DIR) / "assets", options).release();
    }
    static void TearDownTestSuite() {
        delete Database;
        Database = nullptr;
    }

    // Language name → its keys that have a text (an empty cell is a missing translation).
    static std::map<std::string, KeySet> KeysByLanguage() {
        std::map<std::string, KeySet> keys;
        for (const auto& language : Database->Localization().Languages)
            for (const auto& pair : language.Dictionary)
                if (!pair.Value.empty()) keys[language.Name].insert(pair.Key);
        return keys;
    }

    // Every needed key (with where it comes from) that some language lacks, one line each.
    static std::vector<std::string> Missing(const std::map<std::string, std::string>& needed) {
        std::vector<std::string> missing;
        for (const auto& [language, keys] : KeysByLanguage())
            for (const auto& [key, source] : needed)
                if (!keys.contains(key))
                    missing.push_back(language + " lacks '" + key + "' (" + source + ")");
        return missing;
    }

    static AssetDatabase* Database;
};
AssetDatabase* BundledTexts::Database = nullptr;

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

TEST_F(BundledTexts, ValidateReportsNothingAndTheContentIsComplete) {
    for (const auto& finding : Database->Findings()) ADD_FAILURE() << finding.ToString();
    EXPECT_EQ(Database->WarningCount(), 0);
    EXPECT_EQ(Database->ErrorCount(), 0);

    ASSERT_NE(Database->Config(), nullptr);
    EXPECT_GE(Database->All<CardIcon>().size(), 12u);
    EXPECT_GE(Database->All<CardColor>().size(), 5u);
    EXPECT_GE(Database->All<CardCategory>().size(), 5u);
    EXPECT_GE(Database->All<Rule>().size(), 40u);
    EXPECT_GE(Database->Config()->Difficulities.size(), 4u);
    std::set<std::string> languages;
    for (const auto& language : Database->Localization().Languages) languages.insert(language.Name);
    EXPECT_EQ(languages, (std::set<std::string>{"English", "German", "Russian"}));
}

TEST_F(BundledTexts, EveryKeyOfTheAssetsExistsInEveryLanguage) {
    std::map<std::string, std::string> needed;
    for (const Rule* rule : Database->All<Rule>()) {
        const std::string source = "rule " + rule->Name;
        if (!rule->DepartmentNoticeKey.empty()) needed.emplace(rule->DepartmentNoticeKey, source);
        EXPECT_FALSE(rule->Descriptions.empty()) << source;
        for (const auto& description : rule->Descriptions) {
            needed.emplace(description.DescriptionKey, source);
            if (!description.LoseKey.empty()) needed.emplace(description.LoseKey, source);
        }
    }
    const GameConfig& config = *Database->Config();
    needed.emplace(config.WonWholeGameTextKey, "WonWholeGameTextKey");
    for (const auto& tier : config.TimeBonuses) needed.emplace(tier.NameKey, "time tier");
    for (const auto& tier : config.ErrorBonuses) needed.emplace(tier.NameKey, "error tier");

    // A game lost by mistakes names the last clicked character and the verb of the rule's lose text.
    // Any character can be under the finger (replacements and planted cards bring in others), and any
    // rule a round can draw may be the one asked for; a fake rule is passed over at once.
    KeySet verbs;
    std::vector<const Round*> rounds = Database->All<Round>();
    for (const Round* round : rounds)
        for (const Rule* rule : round->PossibleRules) {
            if (!rule || rule->FakeRule()) continue;
            for (const auto& description : rule->Descriptions)
                verbs.insert(Rule::GetLoseActionName(description.LoseKey.empty() ? description.DescriptionKey
                                                                                 : description.LoseKey));
        }
    EXPECT_FALSE(verbs.empty());
    for (const CardIcon* icon : Database->All<CardIcon>())
        for (const auto& verb : verbs) needed.emplace("lose_" + icon->Name + "_" + verb, "lost by mistakes");

    for (const auto& [key, source] : needed) EXPECT_FALSE(key.empty()) << "empty key in " << source;
    EXPECT_EQ(Lines(Missing(needed)), "");
}

TEST_F(BundledTexts, EveryScreenKeyExistsInEveryLanguage) {
    std::map<std::string, std::string> needed;
    for (const auto& key : ScreenKeys) needed.emplace(key, "screens");
    for (int page = 1; page <= MinHelpPages; ++page) {
        needed.emplace("how_to_play_header_" + std::to_string(page), "help");
        needed.emplace("how_to_play_content_" + std::to_string(page), "help");
    }
    EXPECT_EQ(Lines(Missing(needed)), "");

    for (const auto& [language, keys] : KeysByLanguage()) {
        // The help screen counts pages up to the first missing content key; each page needs its header.
        int pages = 0;
        while (keys.contains("how_to_play_content_" + std::to_string(pages + 1))) ++pages;
        for (int page = 1; page <= pages; ++page)
            EXPECT_TRUE(keys.contains("how_to_play_header_" + std::to_string(page)))
                << language << " page " << page;
        int tickers = 0;
        for (const auto& key : keys) tickers += key.starts_with("ticker_") ? 1 : 0;
        EXPECT_GE(tickers, MinTickerLines) << language;
    }
    // Every language tells the same ticker lines and help pages.
    const auto all = KeysByLanguage();
    for (const auto& [language, keys] : all) {
        for (const auto& key : all.begin()->second) {
            if (key.starts_with("ticker_") || key.starts_with("how_to_play_")) {
                EXPECT_TRUE(keys.contains(key)) << language << " lacks " << key;
            }
        }
    }
}

// Literal keys handed to Localization in the code, found by reading the sources.
std::map<std::string, std::string> KeysInCode() {
    const fs::path root(MAIVOR_SOURCE_DIR);
    const std::regex direct(R"re(Localization::Get(?:Safe)?\(\s*"([^"]+)")re");
    const std::regex format(R"re(Localization::GetFormat\(\s*"([^"]*)")re");
    const std::regex braced(R"(\{(.+?)\})");
    std::map<std::string, std::string> keys;
    for (const char* folder : {"app", "core", "engine", "framework", "server", "shared", "tools"}) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            const std::string file = fs::relative(entry.path(), root).string();
            for (std::sregex_iterator it(source.begin(), source.end(), direct), end; it != end; ++it)
                keys.emplace((*it)[1].str(), file);
            for (std::sregex_iterator it(source.begin(), source.end(), format), end; it != end; ++it) {
                const std::string pattern = (*it)[1].str();
                for (std::sregex_iterator key(pattern.begin(), pattern.end(), braced); key != end; ++key)
                    keys.emplace((*key)[1].str(), file);
            }
        }
    }
    return keys;
}

TEST_F(BundledTexts, EveryKeyNamedInTheCodeExistsInEveryLanguage) {
    EXPECT_EQ(Lines(Missing(KeysInCode())), "");
}

}  // namespace
}  // namespace Maivor::Core
