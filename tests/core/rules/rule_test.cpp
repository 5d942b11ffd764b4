/*
 * Follows a rule from its configured asset to play on a table: the cards it names, the texts and
 * verbs it derives, and the copies made by Instantiate. Tests combine conditions through MakeRule,
 * hand the rule to a table with SetRule and only then ask which cells it names, since some
 * conditions judge a card against the others on their table. Rules and conditions are copied for
 * each instance, while filters stay shared. Wordings are picked by an index that is either drawn
 * or taken from a record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/rules/conditions/card_filters.h"
#include "core/rules/conditions/color_conditions.h"
#include "core/rules/conditions/composite_conditions.h"
#include "core/rules/conditions/number_conditions.h"
#include "core/rules/conditions/position_conditions.h"
#include "engine/runtime/random.h"
#include "framework/localization/localization.h"
#include "tests/support/rules_fixture.h"

using namespace Maivor::Core;
using namespace Maivor::Core::Conditions;
using namespace Maivor::Core::Testing;
using Denovra::Localization::Localization;
using Denovra::Localization::LocalizationConfig;

namespace {

class Rules : public ::testing::Test {
  protected:
    Rules() {
        // Condition names end up in the built text keys, where the ending \"Condition\" and the
        // clone marker are dropped: these two become IsRed and SecondColumn.
        red.Name = "IsRedCondition";
        red.Color = &deck.Red;
        secondColumn.Name = "SecondColumn(Clone)";
        secondColumn.Columns = {2};
    }
    // The localization state is static and would carry one test's loader and language into the
    // next.
    void TearDown() override { Localization::ResetForTests(); }

    Deck deck;
    IncludesColorCondition red;
    ColumnCondition secondColumn;
};

TEST_F(Rules, AFakeRuleNamesNoCard) {
    // An empty condition list is what makes a rule fake. It names none of the four cards, and a
    // click on a filled cell fails and removes nothing.
    auto fake = MakeRule(PlayerAction::Click, {});
    EXPECT_TRUE(fake->FakeRule());
    auto table = MakeTable(deck, {"R1 R2", "G3 B4"});
    table->SetRule(fake.get());
    EXPECT_FALSE(table->MatchingCardsExist());
    EXPECT_TRUE(NamedBy(*table, *fake).empty());
    const ActOutcome act = table->TryAct(PlayerAction::Click, 0, 0, false);
    EXPECT_EQ(act.Result, GameActResult::Fail);
    EXPECT_EQ(act.Removed, 0);

    auto real = MakeRule(PlayerAction::Click, {{&red, nullptr}});
    EXPECT_FALSE(real->FakeRule());
    // A null card gets the answer false, even from a rule with real conditions.
    EXPECT_FALSE(real->IsSatisfying(nullptr));
    table->SetRule(real.get());
    EXPECT_TRUE(table->MatchingCardsExist());
}

TEST_F(Rules, TheVerbOfAKeyIsWhatFollowsItsLastUnderscore) {
    struct Case {
        const char* Key;
        const char* Verb;
    };
    // Only the last underscore counts, so \"a__b\" gives \"b\" and a trailing underscore gives an
    // empty verb. A key with no underscore is its own verb.
    const Case cases[] = {
        {"lose_red_column_2_tap", "tap"},
        {"shake", "shake"},
        {"rule_red_", ""},
        {"", ""},
        {"_", ""},
        {"a__b", "b"},
    };
    for (const Case& c : cases) EXPECT_EQ(Rule::GetLoseActionName(c.Key), c.Verb) << c.Key;

    auto rule = MakeRule(PlayerAction::Click, {{&red, nullptr}});
    rule->Descriptions = {{"rule_red_tap", "lose_red_squash", {"pop1", "pop2"}}};
    // The click verb is cut from the description key and the lose verb from the lose key, so the
    // two can differ.
    EXPECT_EQ(rule->ClickActionName(), "tap");
    EXPECT_EQ(rule->LoseActionName(), "squash");
    EXPECT_EQ(rule->ClickSounds(), (std::vector<SoundClipRef>{"pop1", "pop2"}));
}

TEST_F(Rules, WithoutAWordingTheKeysAreBuiltFromTheActAndTheConditions) {
    auto click = MakeRule(PlayerAction::Click, {{&red, nullptr}, {&secondColumn, nullptr}});
    // The built key is the act followed by the condition names in their configured order.
    EXPECT_EQ(click->DescriptionTextKey(), "(Click, IsRed SecondColumn)");
    EXPECT_EQ(click->LoseTextKey(), click->DescriptionTextKey());
    // The built key holds no underscore, so the verb rule returns it whole.
    EXPECT_EQ(click->ClickActionName(), "(Click, IsRed SecondColumn)");
    EXPECT_TRUE(click->ClickSounds().empty());

    auto sing = MakeRule(PlayerAction::Sing, {{&red, nullptr}});
    sing->Descriptions = {{"", "lose_sing", {}}};  // an empty key falls back too, the lose key is kept
    EXPECT_EQ(sing->DescriptionTextKey(), "(Sing, IsRed)");
    EXPECT_EQ(sing->LoseTextKey(), "lose_sing");

    auto shake = MakeRule(PlayerAction::Shake, {{&red, nullptr}});
    shake->Descriptions = {{"rule_red_shake", "", {}}};
    // An empty lose key falls back to the description key of the same wording.
    EXPECT_EQ(shake->LoseTextKey(), "rule_red_shake");

    // Texts are fixed on first use.
    shake->Descriptions = {{"other_key", "other_lose", {}}};
    EXPECT_EQ(shake->DescriptionTextKey(), "rule_red_shake");
}

TEST_F(Rules, TextsComeFromTheLanguageTables) {
    // Clears what earlier use may have left before the loader and the language source are put in
    // place.
    Localization::ResetForTests();
    Localization::SetConfigLoader([] {
        LocalizationConfig config;
        // Each text starts with the name of its language, so the result shows which table was
        // read.
        for (const char* language : {"English", "Russian"})
            config.Languages.push_back({language,
                                        {{"good_localization", "True"},
                                         {"key_not_found", "?"},
                                         {"rule_red_tap", std::string(language) + ": tap the red cards"},
                                         {"lose_red_tap", std::string(language) + ": a red card was left"}}});
        return config;
    });
    Localization::SetSystemLanguageSource([] { return "Russian"; });
    auto rule = MakeRule(PlayerAction::Click, {{&red, nullptr}});
    rule->Descriptions = {{"rule_red_tap", "lose_red_tap", {}}};
    EXPECT_EQ(rule->DescriptionText(), "Russian: tap the red cards");
    EXPECT_EQ(rule->LoseText(), "Russian: a red card was left");
    EXPECT_EQ(rule->ToString(), rule->DescriptionText());
}

TEST_F(Rules, CopiesOfOneAssetAreEqualAndHashAlike) {
    auto asset = MakeRule(PlayerAction::Click, {{&red, nullptr}}, "RedRule");
    auto first = asset->Instantiate(0);
    auto second = asset->Instantiate(0);
    // Same act and same condition as the first asset, so only being a separate asset under another
    // name can tell the two apart.
    auto other = MakeRule(PlayerAction::Click, {{&red, nullptr}}, "OtherRule");
    EXPECT_EQ(first->Name, "RedRule");
    EXPECT_TRUE(*first == *second);
    EXPECT_TRUE(*first == *asset);
    EXPECT_FALSE(*first == *other);
    // Equal rules must hash alike, or a hashed container could miss a copy when looked up by its
    // asset.
    EXPECT_EQ(RuleHash{}(*first), RuleHash{}(*asset));
    // RuleEquals also accepts null pointers: two nulls are equal, and a null never equals a rule.
    EXPECT_TRUE(RuleEquals(nullptr, nullptr));
    EXPECT_FALSE(RuleEquals(nullptr, asset.get()));
    EXPECT_FALSE(RuleEquals(asset.get(), nullptr));
    EXPECT_TRUE(RuleEquals(first.get(), second.get()));
    EXPECT_FALSE(RuleEquals(first.get(), other.get()));
}

TEST_F(Rules, EveryInstanceOwnsItsWholeTree) {
    HigherNumberCondition higher;
    AndCondition highestRed;
    highestRed.Name = "HighestRed";
    highestRed.Conditions = {&red, &higher};
    auto asset = MakeRule(PlayerAction::Click, {{&highestRed, nullptr}});
    auto a = asset->Instantiate(0);
    auto b = asset->Instantiate(0);
    auto tableA = MakeTable(deck, {"R9 R4"});
    auto tableB = MakeTable(deck, {"R2 R6 G9"});
    tableA->SetRule(a.get());
    tableB->SetRule(b.get());
    EXPECT_EQ(NamedBy(*tableA, *a), (Cells{{0, 0}}));
    // G9 has the highest number on this table, yet R6 is named: inside the conjunction the numbers
    // are compared among the red cards only.
    EXPECT_EQ(NamedBy(*tableB, *b), (Cells{{1, 0}}));
    tableA->TryAct(PlayerAction::Click, 0, 0, true);
    // After the click on R9, table A moves on to R4 while table B still names R6. A condition
    // shared by both instances would be bound to one table only.
    EXPECT_EQ(NamedBy(*tableA, *a), (Cells{{1, 0}}));
    EXPECT_EQ(NamedBy(*tableB, *b), (Cells{{1, 0}}));
    // The configured conditions were neither bound nor reordered.
    EXPECT_EQ(higher.BoundTable(), nullptr);
    EXPECT_EQ(red.BoundTable(), nullptr);
    EXPECT_EQ(highestRed.Conditions, (std::vector<Condition*>{&red, &higher}));
    // The cast checks that the copy keeps its concrete type. Its children must be new objects too,
    // since copying just the outer node would leave both instances using the same inner
    // conditions.
    const auto* copied = dynamic_cast<const AndCondition*>(a->Condition().Conditions.at(0));
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &highestRed);
    EXPECT_EQ(copied->Name, "HighestRed");
    for (const Condition* child : copied->Conditions) EXPECT_TRUE(child != &red && child != &higher);
}

TEST_F(Rules, TheChildOfANotIsCopiedToo) {
    HigherNumberCondition higher;
    NotCondition notHighest;
    // A negation holds its child through a single pointer and not in a list, so copying the
    // children of lists would not reach it.
    notHighest.Condition = &higher;
    auto asset = MakeRule(PlayerAction::Click, {{&red, nullptr}, {&notHighest, nullptr}});
    auto a = asset->Instantiate(0);
    auto b = asset->Instantiate(0);
    auto tableA = MakeTable(deck, {"R9 R4"});
    auto tableB = MakeTable(deck, {"R2 R6"});
    tableA->SetRule(a.get());
    tableB->SetRule(b.get());
    EXPECT_EQ(NamedBy(*tableA, *a), (Cells{{1, 0}}));  // red, not the highest red (9)
    EXPECT_EQ(NamedBy(*tableB, *b), (Cells{{0, 0}}));
    EXPECT_EQ(higher.BoundTable(), nullptr);
}

TEST_F(Rules, ThePairsFilterReplacesTheConditionsOwn) {
    NeighbourFiler around;
    around.FilterMode = CardFilterMode::OneNotEmpty;
    OthersCardFilter others;
    others.FilterMode = CardFilterMode::AllNoneEmpty;
    IncludesColorCondition redElsewhere;
    redElsewhere.Color = &deck.Red;
    redElsewhere.Filter = &others;
    AndCondition inner;
    inner.Filter = &others;  // dropped by the pair
    inner.Conditions = {&redElsewhere};

    // The filter in the pair wins even when it is null: the second rule loses the filter set on
    // redElsewhere and judges each card by itself.
    auto nextToRed = MakeRule(PlayerAction::Click, {{&redElsewhere, &around}});
    auto unfiltered = MakeRule(PlayerAction::Click, {{&redElsewhere, nullptr}});
    auto nested = MakeRule(PlayerAction::Click, {{&inner, nullptr}});
    // The copy points at the very filter it was given, so a filter has to outlive the rules that
    // use it.
    EXPECT_EQ(nextToRed->Condition().Conditions.at(0)->Filter, &around);
    EXPECT_EQ(unfiltered->Condition().Conditions.at(0)->Filter, nullptr);
    const auto& nestedCopy = dynamic_cast<const AndCondition&>(*nested->Condition().Conditions.at(0));
    EXPECT_EQ(nestedCopy.Filter, nullptr);
    EXPECT_EQ(nestedCopy.Conditions.at(0)->Filter, &others);  // a child keeps its own filter
    EXPECT_EQ(nextToRed->Condition().Filter, nullptr);
    EXPECT_EQ(nextToRed->Condition().Name, "");

    auto table = MakeTable(deck, {"R1 G2 G3", "G4 G5 R6"});
    table->SetRule(nextToRed.get());
    // Each green card touches R1 at 0,0 or R6 at 2,1. The red cards are left out because neither
    // has a red neighbour.
    EXPECT_EQ(NamedBy(*table, *nextToRed), (Cells{{0, 1}, {1, 0}, {1, 1}, {2, 0}}));
    table->SetRule(unfiltered.get());
    EXPECT_EQ(NamedBy(*table, *unfiltered), (Cells{{0, 0}, {2, 1}}));
    table->SetRule(nested.get());
    EXPECT_TRUE(NamedBy(*table, *nested).empty());  // not every other card is red
}

TEST_F(Rules, TheDescriptionIndexIsDrawnOnlyWhenNotRecorded) {
    auto asset = MakeRule(PlayerAction::Click, {{&red, nullptr}});
    asset->Descriptions = {{"rule_a_tap", "", {}}, {"rule_b_tap", "", {}}, {"rule_c_tap", "", {}}};
    Engine::Random::InitState(7);
    std::vector<int> drawn;
    for (int i = 0; i < 30; ++i) {
        const auto before = Engine::Random::DrawCount();
        auto rule = asset->Instantiate(-1);
        // An index of -1 asks for a draw, which happens while the rule is instantiated and not
        // when its text is first read.
        EXPECT_GT(Engine::Random::DrawCount(), before);
        const int index = rule->DescriptionIndex();  // the drawn wording, as the action log records it
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        EXPECT_EQ(rule->DescriptionTextKey(),
                  asset->Descriptions[static_cast<std::size_t>(index)].DescriptionKey);
        drawn.push_back(index);
    }
    // A count of 30 would mean that all the draws gave the same wording.
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), drawn.front()), 30);

    // The first and the last valid index. Neither may cost a draw, so that a replay keeps its
    // later draws in step.
    for (int recorded : {0, 2}) {
        const auto before = Engine::Random::DrawCount();
        auto rule = asset->Instantiate(recorded);
        EXPECT_EQ(Engine::Random::DrawCount(), before);
        EXPECT_EQ(rule->DescriptionIndex(), recorded);
        EXPECT_EQ(rule->DescriptionTextKey(),
                  asset->Descriptions[static_cast<std::size_t>(recorded)].DescriptionKey);
    }

    auto unworded = MakeRule(PlayerAction::Click, {{&red, nullptr}});
    // With no wordings at all, -1 settles on 0 although there is no entry 0, and the key is built
    // from the act and the condition.
    unworded->SetDescriptionIndex(-1);
    EXPECT_EQ(unworded->DescriptionIndex(), 0);
    EXPECT_EQ(unworded->DescriptionTextKey(), "(Click, IsRed)");

    // A corrupted replay names a wording that does not exist.
    auto rule = asset->Instantiate(3);
    // Instantiate accepts the index 3 without throwing. The range is checked when the wording is
    // looked up.
    EXPECT_THROW(rule->DescriptionTextKey(), std::out_of_range);
}

}  // namespace
