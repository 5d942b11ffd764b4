/*
 * Tests the path from JSON and TSV files on disk to linked asset objects, and the checks run on
 * the result. The folder-based tests write files into a temporary folder, load them into a
 * database, then inspect the objects, the name lookups and the list of findings. Faults in the
 * input are expected to become findings while the rest still loads, so the tests compare the exact
 * texts and their order. The last two tests skip files altogether and hand objects built in memory
 * to the icon and rule validators.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/rules/assets/asset_database.h"
#include "core/rules/assets/asset_loader.h"
#include "core/rules/assets/presentation_asset.h"
#include "core/rules/conditions/composite_conditions.h"
#include "core/rules/conditions/number_conditions.h"
#include "core/rules/validation.h"
#include "engine/runtime/log.h"
#include "tests/support/temp_folder.h"

using namespace Maivor::Core;
namespace fs = std::filesystem;

namespace {
// GoogleTest builds a new fixture object for each test, so files written by one test are not seen
// by the next.
class AssetFolder : public ::testing::Test {
  protected:
    // Creates missing parent folders first, which allows names such as "icons/cat.json" and also
    // brings the root folder back after a test has removed it. The stream is a temporary, so the
    // file is flushed and closed when the statement ends, before a load can read it.
    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((_folder / file).parent_path());
        std::ofstream(_folder / file) << text;
    }
    // The log capture lives until the function returns and so covers the whole load. Tests read
    // problems from the database's findings instead of the log. Passing false leaves out the
    // validation step, so assets that are deliberately sparse add no warnings.
    std::unique_ptr<AssetDatabase> Load(bool validate = true) {
        AssetLoadOptions options;
        options.RunValidation = validate;
        Engine::LogCapture quiet;
        return AssetDatabase::Load(_folder, options);
    }
    // Keeps the order of the findings, so comparing the result with a list also fixes the order in
    // which they are reported. A finding without an asset name leaves the middle part empty, as in
    // "c.json |  | not valid JSON".
    static std::vector<std::string> Texts(const AssetDatabase& db, AssetFinding::Severity level) {
        std::vector<std::string> texts;
        for (const auto& f : db.Findings())
            if (f.Level == level) texts.push_back(f.File + " | " + f.Asset + " | " + f.Text);
        return texts;
    }

    // Must stay declared before _folder: members are initialised in declaration order, and _folder
    // is taken from this object's path.
    TestSupport::TempFolder _temp{"assets"};
    const fs::path& _folder = _temp.Path();
};

// Shows both accepted notations for a color, a hex text and a list of components. FF is 255 of
// 255, so Red loads with R equal to 1.0.
const char* Colors = R"([{"type": "CardColor", "name": "Red", "Color": "#FF0000"},
                         {"type": "CardColor", "name": "Blue", "Color": [0, 0, 1]}])";
}  // namespace

TEST_F(AssetFolder, ResolvesReferencesOnceIntoSharedObjects) {
    Write("colors.json", Colors);
    Write("icons/cat.json", R"({"type": "CardIcon", "name": "Cat", "ColorUnlocks": [{"Color": "Red"},
        {"RoundsToUnlock": 2, "Color": "Blue"}]})");
    // Covers both ways to give a condition: "Small" is named and looked up, while "Top" is written
    // in place as an object, together with its own filter.
    Write("rules.json", R"([{"type": "NumberCondition", "name": "Small", "Numbers": [1, 2]},
        {"type": "Rule", "name": "Two", "Action": "Shake", "SpecialConditions": [{"Condition": "Small"},
          {"Condition": {"type": "HigherNumberCondition", "name": "Top", "StopOnFirstNumber": true},
           "Filter": {"type": "OthersCardFilter", "name": "Elsewhere", "FilterMode": "OneNotEmpty"}}]}])");
    // Validation has to be off here, because Cat has no categories and would get a warning, and
    // the next check wants no findings of any severity.
    const auto db = Load(false);
    // The streamed message is evaluated only if the check fails, and then the list has at least
    // one entry, so reading element 0 is valid.
    EXPECT_EQ(db->Findings().size(), 0u) << db->Findings()[0].ToString();
    const CardIcon* cat = db->Find<CardIcon>("Cat");
    ASSERT_NE(cat, nullptr);
    // Compares addresses, not values: the reference must lead to the very object the database
    // returns for that name.
    EXPECT_EQ(cat->ColorUnlocks[0].Color, db->Find<CardColor>("Red"));
    EXPECT_EQ(cat->ColorUnlocks[1].RoundsToUnlock, 2);
    EXPECT_FLOAT_EQ(db->Find<CardColor>("Red")->Color.R, 1.0f);
    EXPECT_EQ(cat->NumberUnlocks.size(), 10u);  // the default list when none is written

    const Rule* rule = db->Find<Rule>("Two");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->Action, Maivor::Core::PlayerAction::Shake);
    EXPECT_EQ(rule->SpecialConditions[0].Condition, db->Find<Conditions::Condition>("Small"));
    EXPECT_EQ(rule->SpecialConditions[1].Condition->Name, "Top");
    EXPECT_EQ(rule->SpecialConditions[1].Filter->FilterMode, Conditions::CardFilterMode::OneNotEmpty);
    EXPECT_NE(db->Find<Conditions::NumberCondition>("Small"), nullptr);
    EXPECT_EQ(db->Find<Conditions::HigherNumberCondition>("Small"), nullptr);
    // Inline assets are not referenceable by name.
    EXPECT_EQ(db->Find<Conditions::Condition>("Top"), nullptr);
    // The rule's own tree holds copies, with the pair's filter.
    ASSERT_EQ(rule->Condition().Conditions.size(), 2u);
    // A copy can carry the filter of its pair without changing the named condition, which other
    // rules may use too.
    EXPECT_NE(rule->Condition().Conditions[0], rule->SpecialConditions[0].Condition);
    EXPECT_EQ(rule->Condition().Conditions[1]->Filter, rule->SpecialConditions[1].Filter);
}

// The files are written as b.json then a.json, yet the lists below expect Top from a.json before
// Low and High from b.json. Load order therefore follows the file names, not the order of writing.
TEST_F(AssetFolder, LookupsAnswerOnlyForTheAssetsTypeAndListInLoadOrder) {
    Write("b.json", R"([{"type": "LowerNumberCondition", "name": "Low"},
        {"type": "HigherNumberCondition", "name": "High",
         "Filter": {"type": "OthersCardFilter", "name": "Elsewhere"}}])");
    Write("a.json", R"([{"type": "HigherNumberCondition", "name": "Top"},
        {"type": "CardColor", "name": "Red", "Color": "#FF0000"},
        {"type": "SoundConfig", "name": "Sounds", "Volume": 0.5}])");
    const auto db = Load(false);
    ASSERT_EQ(db->ErrorCount(), 0) << db->Findings()[0].ToString();

    // Another type under the name, or a condition of another class, is nothing.
    EXPECT_EQ(db->Find<CardIcon>("Red"), nullptr);
    EXPECT_EQ(db->Find<CardColor>("Top"), nullptr);
    EXPECT_EQ(db->Find<Conditions::CardFilter>("Top"), nullptr);
    EXPECT_EQ(db->Find<Conditions::LowerNumberCondition>("Top"), nullptr);
    EXPECT_EQ(db->Find<CardColor>("Nobody"), nullptr);
    // A condition is the same object by its family, its base class and its own class.
    const Conditions::Condition* top = db->Find<Conditions::Condition>("Top");
    // Without this stop a missing asset would make the two comparisons below pass, as null would
    // equal null.
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(db->Find<Conditions::ExtremeNumberCondition>("Top"), top);
    EXPECT_EQ(db->Find<Conditions::HigherNumberCondition>("Top"), top);

    // Generic because the lists hold pointers to different asset types. Comparing names makes both
    // the order and the membership visible in a failure message.
    const auto names = [](const auto& assets) {
        std::vector<std::string> list;
        for (const auto* asset : assets) list.push_back(asset->Name);
        return list;
    };
    EXPECT_EQ(names(db->All<Conditions::Condition>()), (std::vector<std::string>{"Top", "Low", "High"}));
    EXPECT_EQ(names(db->All<Conditions::HigherNumberCondition>()), (std::vector<std::string>{"Top", "High"}));
    EXPECT_TRUE(db->All<Conditions::CardFilter>().empty());  // the inline filter is not referenceable
    const auto presentation = db->All<PresentationAsset>();
    ASSERT_EQ(presentation.size(), 1u);
    EXPECT_EQ(presentation[0]->Type, "SoundConfig");
    // The fallback 0.0 differs from the expected 0.5, so a lost field fails the check instead of
    // passing through the default.
    EXPECT_EQ(presentation[0]->Json.value("Volume", 0.0), 0.5);
    EXPECT_EQ(db->Config(), nullptr);
}

TEST_F(AssetFolder, ReportsFaultsWithFileAndAssetAndGoesOn) {
    Write("a.json", Colors);
    // Cat refers to Rule1, which is declared after it, and the finding still knows that Rule1 is a
    // Rule. References are thus resolved after the assets have been registered. The null in
    // NextRounds is accepted without an error, unlike the null Condition of Rule3.
    Write("b.json", R"([
        {"type": "CardIcon", "name": "Cat", "Categories": ["Feline"], "ColorUnlocks": [{"Color": "Rule1"}]},
        {"type": "Rule", "name": "Rule1", "DepartmentNoticeKey": 5},
        {"type": "Rule", "name": "Rule2", "Action": "Jump", "Colour": "Red"},
        {"type": "IncludesColorCondition", "name": "NoColour"},
        {"type": "Gadget", "name": "Thing"},
        {"type": "CardColor", "name": "Red", "Color": "#00FF00"},
        {"name": "Untyped"},
        {"type": "RoundBox", "name": "Box", "Round": "Rule2", "NextRounds": [null]},
        {"type": "Rule", "name": "Rule3", "Action": "Click", "SpecialConditions": [{"Condition": null}]}])");
    Write("c.json", "{ not json");
    const auto db = Load(false);
    // The order shows two stages. Faults in syntax, type, name and duplicates come first across
    // the files, so c.json is reported before the fields of Cat in b.json. Field and reference
    // faults follow, and one bad field does not stop the others: Rule1 and Rule2 give two errors
    // each.
    EXPECT_EQ(Texts(*db, AssetFinding::Severity::Error),
              (std::vector<std::string>{
                  "b.json | Thing | unknown asset type 'Gadget'",
                  "b.json | Red | duplicate asset name (first in a.json)",
                  "b.json | Untyped | missing field 'type'",
                  "c.json |  | not valid JSON",
                  "b.json | Cat | field 'Categories[0]': unknown reference 'Feline'",
                  "b.json | Cat | field 'ColorUnlocks[0].Color': 'Rule1' is a Rule, expected a CardColor",
                  "b.json | Rule1 | missing field 'Action'",
                  "b.json | Rule1 | field 'DepartmentNoticeKey': expected a text",
                  "b.json | Rule2 | field 'Action': expected \"Click\", \"Shake\" or \"Sing\"",
                  "b.json | Rule2 | unknown field 'Colour'",
                  "b.json | NoColour | missing field 'Color'",
                  "b.json | Box | field 'Round': 'Rule2' is a Rule, expected a Round",
                  "b.json | Rule3 | field 'SpecialConditions[0].Condition' must not be null",
              }));
    // What could be read is there.
    EXPECT_NE(db->Find<CardIcon>("Cat"), nullptr);
    // The first definition wins over the duplicate: #FF0000 gives R 1.0, where the later #00FF00
    // would give 0.
    EXPECT_FLOAT_EQ(db->Find<CardColor>("Red")->Color.R, 1.0f);
}

// A rule over one composite condition, in a file of its own.
std::string RuleOver(const std::string& condition) {
    // The condition is spliced in as raw JSON, so the caller passes either a name with its quotes,
    // such as "Both", or a complete inline object.
    return R"({"type": "Rule", "name": "Uses", "Action": "Click", "SpecialConditions": [{"Condition": )" +
           condition + "}]}";
}
// An And holding an And ... `depth` levels deep, the innermost one empty.
std::string NestedInline(int depth) {
    // Writes the opening halves first and then as many closings. Depth 2 gives N0 whose Conditions
    // list holds N1, whose own list is empty.
    std::string text;
    for (int level = 0; level < depth; ++level)
        text += R"({"type": "AndCondition", "name": "N)" + std::to_string(level) + R"(", "Conditions": [)";
    for (int level = 0; level < depth; ++level) text += "]}";
    return text;
}

// Each case must give exactly one error, keep the rule, and leave the faulty child out of the tree
// without a null in its place.
TEST_F(AssetFolder, ConditionTreesThatCannotBeBuiltAreFindingsAndTheChildIsLeftOut) {
    const struct {
        const char* Name;
        std::string Conditions;  // named conditions, a JSON array
        std::string Used;        // what the rule's pair names
        std::string Finding;
        // In the loop case Ping keeps both IsRed and Pong, hence 2, because the link that is cut
        // is the one from Pong back to Ping. In the deep case the outermost condition still holds
        // its one child, as the cut comes much further down.
        std::size_t ChildrenLeft;  // of the composite the rule uses
    } cases[] = {
        {"an unknown name among the children",
         R"([{"type": "AndCondition", "name": "Both", "Conditions": ["IsRed", "Nowhere"]}])", R"("Both")",
         "field 'Conditions[1]': unknown reference 'Nowhere'", 1},
        {"a null child", R"([{"type": "OrCondition", "name": "Either", "Conditions": [null, "IsRed"]}])",
         R"("Either")", "field 'Conditions[0]' must not be null", 1},
        {"a loop of named conditions",
         R"([{"type": "AndCondition", "name": "Ping", "Conditions": ["IsRed", "Pong"]},
             {"type": "OrCondition", "name": "Pong", "Conditions": ["Ping"]}])",
         R"("Ping")", "'Ping' leads back to 'Pong'; the child is left out", 2},
        {"inline nesting some thousands deep", "[]", NestedInline(5000),
         "inline assets nested deeper than 64", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removes the folder itself as well, so no file of the previous case takes part in this
        // load. The next Write creates it again.
        fs::remove_all(_folder);
        Write("colors.json", Colors);
        Write("conditions.json", R"([{"type": "IncludesColorCondition", "name": "IsRed", "Color": "Red"}])");
        Write("composites.json", c.Conditions);
        Write("rule.json", RuleOver(c.Used));
        const auto db = Load(true);
        // Only errors are counted. Validation is on and the rule has no descriptions, so warnings
        // are expected and don't matter here.
        const auto errors = Texts(*db, AssetFinding::Severity::Error);
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(c.Finding), std::string::npos) << errors[0];
        const Rule* rule = db->Find<Rule>("Uses");
        ASSERT_NE(rule, nullptr);
        ASSERT_EQ(rule->Condition().Conditions.size(), 1u);
        // The "Either" case uses an OrCondition and must pass this cast too, so the test relies on
        // OrCondition deriving from AndCondition.
        const auto* composite =
            dynamic_cast<const Conditions::AndCondition*>(rule->Condition().Conditions[0]);
        ASSERT_NE(composite, nullptr);
        EXPECT_EQ(composite->Conditions.size(), c.ChildrenLeft);
        for (const auto* child : composite->Conditions) EXPECT_NE(child, nullptr);
    }
    // Nesting up to the bound is read whole.
    fs::remove_all(_folder);
    // Tests the inclusive end of the limit: a depth of exactly MaxConditionDepth gives no error.
    // The colors file is not needed, since the nested conditions refer to nothing.
    Write("rule.json", RuleOver(NestedInline(MaxConditionDepth)));
    EXPECT_EQ(Load(true)->ErrorCount(), 0);
}

TEST_F(AssetFolder, ChecksIconsAndRulesAgainstTheLanguageTables) {
    Write("colors.json", Colors);
    Write("localization/texts.tsv",
          "Key\tEnglish\tRussian\n"
          "good_localization\tTrue\tTrue\nkey_not_found\t?\t?\n"
          "rule_red_tap\tTap red\tНажми на красные\nlose_red_tap\tLost\tПроигрыш\nnotice\tN\tН\n");
    // A second table adds keys to the first. This key has no Russian text, which is enough for the
    // notice key of Bad to be warned about, while "notice", present in both languages, passes.
    Write("localization/more.tsv", "Key\tEnglish\nenglish_only\tOnly in English\n");
    // Cat and Good are complete and must give no warnings; Ghost and Bad carry the gaps. Ghost
    // gets a warning about locked colors but none about numbers, because an icon that writes no
    // NumberUnlocks receives the default list. In Bad, a ClickSounds list holding just an empty
    // text counts as empty.
    Write("assets.json", R"([
        {"type": "CardCategory", "name": "Pets"},
        {"type": "CardIcon", "name": "Cat", "Categories": ["Pets"], "PreLevelAnimation": "idle",
         "CharacterSounds": ["meow"], "ColorUnlocks": [{"Color": "Red"}]},
        {"type": "CardIcon", "name": "Ghost"},
        {"type": "Rule", "name": "Good", "Action": "Click", "DepartmentNoticeKey": "notice", "PreLevelIcon": "Cat",
         "AnimationColors": ["Red"], "Descriptions": [{"DescriptionKey": "rule_red_tap", "LoseKey": "lose_red_tap",
         "ClickSounds": ["pop"]}]},
        {"type": "Rule", "name": "Bad", "Action": "Click", "DepartmentNoticeKey": "english_only",
         "Descriptions": [{"DescriptionKey": "rule_missing_tap", "LoseKey": "lose_red_tap", "ClickSounds": [""]}]}])");
    const auto db = Load(true);
    EXPECT_EQ(db->ErrorCount(), 0) << Texts(*db, AssetFinding::Severity::Error)[0];
    EXPECT_EQ(Texts(*db, AssetFinding::Severity::Warning),
              (std::vector<std::string>{
                  "assets.json | Ghost | Empty Categories in icon Ghost",
                  "assets.json | Ghost | PreLevelAnimation is not set in icon Ghost",
                  "assets.json | Ghost | CharacterSounds is empty in Ghost",
                  "assets.json | Ghost | All colors may be locked in Ghost",
                  "assets.json | Bad | Something wrong with Description Key at rule Bad",
                  "assets.json | Bad | ClickSound is empty in Bad / rule_missing_tap",
                  "assets.json | Bad | PreLevelIcon is not set for rule Bad",
                  "assets.json | Bad | AnimationColors is not set for rule Bad",
                  "assets.json | Bad | Something wrong with DepartmentNoticeKey at Bad",
              }));
    // English appears in both tables but counts once, so the languages are English and Russian.
    EXPECT_EQ(db->Localization().Languages.size(), 2u);
}

TEST(AssetValidation, IconWarningsInTheirOrder) {
    CardColor red;
    red.Name = "Red";
    CardIcon other;
    other.Name = "Other";
    CardIcon icon;
    icon.Name = "Odd";
    // The list has an entry, so the expected warning is the one for a null category, not the one
    // for empty categories.
    icon.Categories = {nullptr};
    // The null color gives the entry error. The entries ask for 3 and 2 rounds, so no color is
    // open from the start and the warning about locked colors follows as well.
    icon.ColorUnlocks = {{3, nullptr}, {2, &red}};
    icon.NumberUnlocks = {{1, 5}};
    // Three replacements give two warnings: the first has no replacement icon, and the second is
    // limited to selected verbs but lists none. The third differs from the second only by its verb
    // and passes.
    IconReplacement missing, noVerbs, withVerb;
    noVerbs.Replacement = withVerb.Replacement = &other;
    noVerbs.ReplaceAfterRemove = withVerb.ReplaceAfterRemove = true;
    noVerbs.OnlySelectedVerbs = withVerb.OnlySelectedVerbs = true;
    withVerb.ReplacementVerbs = {"tap"};
    icon.IconReplacements = {missing, noVerbs, withVerb};
    EXPECT_EQ(ValidateIcon(icon), (std::vector<std::string>{
                                      "Null category in icon Odd",
                                      "PreLevelAnimation is not set in icon Odd",
                                      "CharacterSounds is empty in Odd",
                                      "Error in ColorUnlocks in icon Odd",
                                      "Error in IconReplacements in icon Odd",
                                      "Error in IconReplacements in icon Odd",
                                      "All colors may be locked in Odd",
                                      "All numbers may be locked in Odd",
                                  }));
    // An empty list gives the same warning as a list whose entries are all locked. The number
    // check runs last, so back() finds it.
    icon.NumberUnlocks.clear();
    EXPECT_EQ(ValidateIcon(icon).back(), "All numbers may be locked in Odd");
}

TEST(AssetValidation, RuleWarningsInTheirOrder) {
    CardColor red;
    Rule rule;
    rule.Name = "R";
    // This lookup accepts every key, so the notice warning comes from the key being unset and not
    // from a failed lookup.
    EXPECT_EQ(ValidateRule(rule, [](std::string_view) { return true; }),
              (std::vector<std::string>{"Descriptions not set for R", "PreLevelIcon is not set for rule R",
                                        "AnimationColors is not set for rule R",
                                        "Something wrong with DepartmentNoticeKey at R"}));
    CardIcon icon;
    rule.PreLevelIcon = &icon;
    rule.AnimationColors = {&red};
    rule.DepartmentNoticeKey = "notice";
    // The first entry lacks a description key and names lose_x, which the lookup below rejects.
    // The second has a valid description key but no lose key and no sounds. Together they give the
    // first four warnings, in entry order.
    rule.Descriptions = {{"", "lose_x", {"a"}}, {"known_tap", "", {}}};
    rule.SingleCard = true;
    // The first set is complete. The second holds a null color and the third has no icons, so each
    // of these two gives one warning.
    rule.SingleCardSets = {{{&icon}, {&red}, {1}}, {{&icon}, {nullptr}, {1}}, {{}, {&red}, {1}}};
    EXPECT_EQ(ValidateRule(rule, [](std::string_view key) { return key != "lose_x"; }),
              (std::vector<std::string>{
                  "Something wrong with Description Key at rule R", "Something wrong with Lose Key at rule R",
                  "Something wrong with Lose Key at rule R", "ClickSound is empty in R / known_tap",
                  "Something wrong with SingleCardSets in rule R",
                  "Something wrong with SingleCardSets in rule R"}));
    // SingleCard is still true, and having no sets at all gets a warning of its own, different
    // from the one for a faulty set.
    rule.SingleCardSets.clear();
    EXPECT_EQ(ValidateRule(rule, [](std::string_view) { return true; }).back(),
              "SingleCard && SingleCardSets.Count == 0 in rule R");
}
