/*
 * Tests the conditions that decide which cards a rule names: plain tests on number, colour,
 * category and place, the highest and lowest number, and the And, Or and Not that combine them. A
 * condition is bound to a table, by Init directly or by SetRule through a rule, and NamedBy then
 * lists the cells whose cards satisfy it. Binding sorts the children of an And, chains each to the
 * one before, and makes the highest and lowest conditions look for their number. Text, validity,
 * affected items and CanPassDontFilter are asked without binding.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/rules/conditions/card_filters.h"
#include "core/rules/conditions/category_conditions.h"
#include "core/rules/conditions/color_conditions.h"
#include "core/rules/conditions/composite_conditions.h"
#include "core/rules/conditions/number_conditions.h"
#include "core/rules/conditions/position_conditions.h"
#include "tests/support/rules_fixture.h"

using namespace Maivor::Core;
using namespace Maivor::Core::Conditions;
using namespace Maivor::Core::Testing;

namespace {

// Ready-made conditions shared by the tests below. GoogleTest builds a new fixture for each test,
// so a binding made in one does not reach the next.
class Leaves : public ::testing::Test {
  protected:
    Leaves() {
        // Columns, rows and positions count from 1, while table cells count from 0. Column 1 is x
        // == 0, and position (3, 2), column first, is the cell (2, 1).
        firstColumn.Columns = {1};
        lastColumn.Columns = {3, 9};
        secondRow.Rows = {2};
        topLeft.Positions = {{1, 1}};
        twoPositions.Positions = {{3, 2}, {2, 1}};
        seven.Numbers = {7};
        bird.IncludedCategory = &deck.Bird;
        notBird.ExcludedCategory = &deck.Bird;
        red.Color = &deck.Red;
        notRed.Color = &deck.Red;
        animalNearAnimal.Category = &deck.Animal;
        nearBird.NearCategory = &deck.Bird;
    }

    Deck deck;
    ColumnCondition firstColumn, lastColumn;
    RowCondition secondRow;
    PositionCondition topLeft, twoPositions;
    NumberCondition seven;
    IncludesCategoryCondition bird;
    ExcludesCategoryCondition notBird;
    IncludesColorCondition red;
    ExcludesColorCondition notRed;
    NearWithSameCategoryCondition animalNearAnimal;
    NearWithSpecificCategoryCondition nearBird;
};

TEST_F(Leaves, OwnTestsOnATable) {
    // (0,0) red cat 1, (1,0) green dog 2, (2,0) blue owl 3, (0,1) green owl 7, (1,1) red cat 7, (2,1) blue
    // dog 10.
    auto table = MakeTable(deck, {"R1 G2d B3o", "G7o R7 B10d"});
    struct Case {
        const char* Name;
        Condition* Tested;
        Cells Named;
    };
    // The cells are listed column by column, the order in which NamedBy gives them. Column 9 does
    // not exist on this table and simply matches nothing. The owls at (0, 1) and (2, 0) are
    // missing from "near a bird" because neither touches another bird, and a card is not its own
    // neighbour.
    const Case cases[] = {
        {"column 1", &firstColumn, {{0, 0}, {0, 1}}},
        {"columns 3 and 9", &lastColumn, {{2, 0}, {2, 1}}},
        {"row 2", &secondRow, {{0, 1}, {1, 1}, {2, 1}}},
        {"position (1, 1)", &topLeft, {{0, 0}}},
        {"positions (3, 2), (2, 1)", &twoPositions, {{1, 0}, {2, 1}}},
        {"number 7", &seven, {{0, 1}, {1, 1}}},
        {"bird", &bird, {{0, 1}, {2, 0}}},
        {"not bird", &notBird, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},
        {"red", &red, {{0, 0}, {1, 1}}},
        {"not red", &notRed, {{0, 1}, {1, 0}, {2, 0}, {2, 1}}},
        {"animal near an animal", &animalNearAnimal, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},
        {"near a bird", &nearBird, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Tested->Init(table.get(), nullptr);
        EXPECT_EQ(NamedBy(*table, *c.Tested), c.Named);
    }
}

TEST_F(Leaves, DiagonalCellsAreNotNear) {
    auto table = MakeTable(deck, {"R1o R2", "R3 R4"});
    nearBird.Init(table.get(), nullptr);
    EXPECT_EQ(NamedBy(*table, nearBird), (Cells{{0, 1}, {1, 0}}));  // not the cat at [1, 1]
    CardCategory& bird = deck.Bird;
    // The owl is the only bird on the table, and being a bird does not make it near one.
    NearWithSameCategoryCondition birdNearBird;
    birdNearBird.Category = &bird;
    birdNearBird.Init(table.get(), nullptr);
    EXPECT_TRUE(NamedBy(*table, birdNearBird).empty());
    // SetCell changes the bound table in place, and the condition sees it without a new Init. The
    // owl and the cat at (1, 1) are left, and they touch only diagonally.
    table->SetCell(1, 0, nullptr);
    table->SetCell(0, 1, nullptr);
    EXPECT_TRUE(NamedBy(*table, nearBird).empty());
}

TEST_F(Leaves, Validity) {
    const std::vector<int> numbers = {1, 2, 3};
    // An empty list is judged differently by kind: no columns, rows or positions is valid, but no
    // numbers is not.
    NumberCondition none, missing;
    missing.Numbers = {9};
    ColumnCondition noColumns, column0, column4;
    column0.Columns = {0};
    // One index out of range makes the whole list invalid, although column 1 exists.
    column4.Columns = {1, 4};
    RowCondition noRows, row3;
    row3.Rows = {3};
    PositionCondition noPositions, outside, rowZero;
    // The same goes for positions: (3, 2) fits the table, but (4, 1) does not and spoils the list.
    outside.Positions = {{3, 2}, {4, 1}};
    rowZero.Positions = {{1, 0}};
    IncludesCategoryCondition unset;
    NearWithSpecificCategoryCondition unsetNear;
    NumberCondition twoOrNine;
    // For numbers one open entry is enough: 9 is not open, but 2 is.
    twoOrNine.Numbers = {9, 2};
    struct Case {
        const char* Name;
        const Condition* Tested;
        bool Valid;
    };
    const Case cases[] = {
        {"no columns", &noColumns, true},
        {"column 1", &firstColumn, true},
        {"column 0", &column0, false},
        {"column 4", &column4, false},
        {"no rows", &noRows, true},
        {"row 2", &secondRow, true},
        {"row 3", &row3, false},
        {"no positions", &noPositions, true},
        {"position (3, 2)", &twoPositions, true},
        {"position (4, 1)", &outside, false},
        {"position (1, 0)", &rowZero, false},
        {"no numbers", &none, false},
        {"9 not open", &missing, false},
        {"2 open", &twoOrNine, true},
        {"category", &bird, true},
        {"no category", &unset, false},
        {"no near category", &unsetNear, false},
        {"colour", &red, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The table is 3 wide and 2 high. None of these conditions has been bound, so IsValid has
        // to work from its arguments and the condition's own fields.
        EXPECT_EQ(c.Tested->IsValid(3, 2, numbers), c.Valid);
    }
}

TEST_F(Leaves, WhatACardCouldPassAndWhatIsReferredTo) {
    // Each list holds cards that may share the table with the one asked about. Conditions that
    // look at neighbours search the list; the others judge the card alone.
    const std::vector<IconColorNumberInfo> withOwl = {{&deck.Cat, &deck.Red, 1}, {&deck.Owl, &deck.Blue, 2}};
    const std::vector<IconColorNumberInfo> noOwl = {{&deck.Cat, &deck.Red, 1}};
    EXPECT_TRUE(seven.CanPassDontFilter(&deck.Cat, &deck.Red, 7, noOwl));
    EXPECT_FALSE(seven.CanPassDontFilter(&deck.Cat, &deck.Red, 3, noOwl));
    // The owl passes though the list has no bird, and the cat fails though the list has an owl:
    // the card itself decides.
    EXPECT_TRUE(bird.CanPassDontFilter(&deck.Owl, &deck.Red, 1, noOwl));
    EXPECT_FALSE(bird.CanPassDontFilter(&deck.Cat, &deck.Red, 1, withOwl));
    EXPECT_TRUE(notBird.CanPassDontFilter(&deck.Cat, &deck.Red, 1, withOwl));
    // This one needs both a card of the category and one in the list. The cat in the list serves
    // the dog, but the owl in the next line fails because it is not an animal itself.
    EXPECT_TRUE(animalNearAnimal.CanPassDontFilter(&deck.Dog, &deck.Red, 1, noOwl));
    EXPECT_FALSE(animalNearAnimal.CanPassDontFilter(&deck.Owl, &deck.Red, 1, withOwl));
    // Here the list decides. The listed owl is enough for the cat, while an owl with no bird in
    // the list fails, since it cannot be its own neighbour.
    EXPECT_TRUE(nearBird.CanPassDontFilter(&deck.Cat, &deck.Red, 1, withOwl));
    EXPECT_FALSE(nearBird.CanPassDontFilter(&deck.Owl, &deck.Red, 1, noOwl));
    EXPECT_TRUE(red.CanPassDontFilter(&deck.Cat, &deck.Red, 1, noOwl));
    EXPECT_FALSE(red.CanPassDontFilter(&deck.Cat, &deck.Blue, 1, noOwl));
    EXPECT_TRUE(notRed.CanPassDontFilter(&deck.Cat, &deck.Blue, 1, noOwl));
    // Icon, colour and number say nothing about a card's place, so a column test does not rule the
    // card out, even with an empty list.
    EXPECT_TRUE(firstColumn.CanPassDontFilter(&deck.Cat, &deck.Blue, 1, {}));

    // Excluding a category refers to it just as including it does, so both report it.
    EXPECT_EQ(bird.AffectedCategories(), (std::vector<const CardCategory*>{&deck.Bird}));
    EXPECT_EQ(notBird.AffectedCategories(), (std::vector<const CardCategory*>{&deck.Bird}));
    EXPECT_EQ(nearBird.AffectedCategories(), (std::vector<const CardCategory*>{&deck.Bird}));
    EXPECT_TRUE(bird.AffectedColors().empty());
    EXPECT_TRUE(bird.AffectedIcons().empty());
    EXPECT_EQ(notRed.AffectedColors(), (std::vector<const CardColor*>{&deck.Red}));
    EXPECT_TRUE(notRed.AffectedCategories().empty());
    EXPECT_TRUE(seven.AffectedColors().empty() && seven.AffectedCategories().empty() &&
                seven.AffectedIcons().empty());

    HigherNumberCondition higher;
    LowerNumberCondition lower;
    CompareWithMyNumberCondition compare;
    // These three depend on numbers of other cards, and priority 1 makes an And run them after the
    // plain tests, which have 0. The casts give the braced list one element type.
    for (const Condition* late :
         {static_cast<const Condition*>(&higher), static_cast<const Condition*>(&lower),
          static_cast<const Condition*>(&compare)})
        EXPECT_EQ(late->Priority(), 1);
    EXPECT_EQ(seven.Priority(), 0);
    EXPECT_EQ(AndCondition().Priority(), 0);
}

TEST(ConditionText, TheAssetNameWithoutCloneAndCondition) {
    IncludesColorCondition red;
    // Both copies of "(Clone)" are removed, and so is "Condition" wherever it stands: after the
    // name here, at the front and in the middle of the next one.
    red.Name = "IsRedCondition(Clone)(Clone)";
    EXPECT_EQ(red.ToString(), "IsRed");
    red.Name = "ConditionOnConditionRow";
    EXPECT_EQ(red.ToString(), "OnRow");

    ColumnCondition first;
    first.Name = "FirstColumn";
    AndCondition both;
    // A composite without a name joins its children's texts with "and", and Or uses the same word.
    // Once a name is set, as for either below, it replaces the joined text.
    both.Conditions = {&red, &first};
    EXPECT_EQ(both.ToString(), "OnRow and FirstColumn");
    OrCondition either;
    either.Conditions = {&red, &first};
    EXPECT_EQ(either.ToString(), "OnRow and FirstColumn");
    either.Name = "EitherCondition";
    EXPECT_EQ(either.ToString(), "Either");
    NotCondition notRed;
    // A Not without a name has an empty text and does not fall back on that of its child.
    notRed.Condition = &red;
    EXPECT_EQ(notRed.ToString(), "");
    notRed.Name = "NotRedCondition";
    EXPECT_EQ(notRed.ToString(), "NotRed");
}

class ExtremeNumbers : public ::testing::Test {
  protected:
    Deck deck;
    HigherNumberCondition higher;
    LowerNumberCondition lower;
    IncludesColorCondition red;
    ExtremeNumbers() { red.Color = &deck.Red; }

    // The result of the action is dropped; the tests look at what the rule names afterwards.
    static void Click(Table& table, int x, int y) { table.TryAct(PlayerAction::Click, x, y, true); }
};

TEST_F(ExtremeNumbers, TheHighestIsFoundAgainAfterEveryRemoval) {
    auto rule = MakeRule(PlayerAction::Click, {{&higher, nullptr}});
    auto table = MakeTable(deck, {"R9 R4 R9"});
    // SetRule binds the rule's condition to the table, and this is when the highest number is
    // first looked for.
    table->SetRule(rule.get());
    EXPECT_EQ(NamedBy(*table, *rule), (Cells{{0, 0}, {2, 0}}));
    // The 9 at (2, 0) is left, so the highest is unchanged. When that one goes too, the search
    // runs again and finds the 4.
    Click(*table, 0, 0);
    EXPECT_EQ(NamedBy(*table, *rule), (Cells{{2, 0}}));
    Click(*table, 2, 0);
    EXPECT_EQ(NamedBy(*table, *rule), (Cells{{1, 0}}));
}

TEST_F(ExtremeNumbers, StopOnFirstNumberKeepsTheFirstHighestUntilTheNextBinding) {
    // With this flag the number found at binding is kept. The second 9 is still named after the
    // first click, but once both are gone nothing equals 9, so no card matches although the 4 is
    // still on the table.
    higher.StopOnFirstNumber = true;
    auto rule = MakeRule(PlayerAction::Click, {{&higher, nullptr}});
    auto table = MakeTable(deck, {"R9 R4 R9"});
    table->SetRule(rule.get());
    Click(*table, 0, 0);
    EXPECT_EQ(NamedBy(*table, *rule), (Cells{{2, 0}}));
    Click(*table, 2, 0);
    EXPECT_TRUE(NamedBy(*table, *rule).empty());
    EXPECT_FALSE(table->MatchingCardsExist());
    table->SetRule(rule.get());  // a new binding looks again
    EXPECT_EQ(NamedBy(*table, *rule), (Cells{{1, 0}}));
}

TEST_F(ExtremeNumbers, TheLowestLikewise) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        lower.StopOnFirstNumber = stop;
        auto rule = MakeRule(PlayerAction::Click, {{&lower, nullptr}});
        auto table = MakeTable(deck, {"R2 R5 R2"});
        table->SetRule(rule.get());
        EXPECT_EQ(NamedBy(*table, *rule), (Cells{{0, 0}, {2, 0}}));
        Click(*table, 0, 0);
        Click(*table, 2, 0);
        // With the flag the target stays 2 and nothing is left to match it; without it the 5
        // becomes the lowest.
        EXPECT_EQ(NamedBy(*table, *rule), (stop ? Cells{} : Cells{{1, 0}}));
    }
}

TEST_F(ExtremeNumbers, OnlyCardsThatSatisfyTheEarlierChildrenCount) {
    // Configured before the colour test; the priority sort puts it after, so it looks at red cards only.
    auto rule = MakeRule(PlayerAction::Click, {{&higher, nullptr}, {&red, nullptr}});
    // Over all cards the green 9 would be the highest, and then no red card could match. Among the
    // red ones it is 5, shared by (2, 0) and (3, 0), and after both are clicked the 3 is the
    // highest red card left.
    auto table = MakeTable(deck, {"R3 G9 R5 R5"});
    table->SetRule(rule.get());
    EXPECT_EQ(NamedBy(*table, *rule), (Cells{{2, 0}, {3, 0}}));
    Click(*table, 1, 0);  // the green 9 was never in play
    EXPECT_EQ(NamedBy(*table, *rule), (Cells{{2, 0}, {3, 0}}));
    Click(*table, 2, 0);
    Click(*table, 3, 0);
    EXPECT_EQ(NamedBy(*table, *rule), (Cells{{0, 0}}));
}

TEST_F(ExtremeNumbers, NoCandidateNamesNothing) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        // The same two conditions are used again in the second pass, so Init has to start the
        // search afresh and not go on from an earlier number.
        higher.StopOnFirstNumber = lower.StopOnFirstNumber = stop;
        IncludesColorCondition blue;
        blue.Color = &deck.Blue;
        AndCondition highestBlue, lowestBlue;
        highestBlue.Conditions = {&blue, &higher};
        lowestBlue.Conditions = {&blue, &lower};
        auto table = MakeTable(deck, {"R3 G9"});
        highestBlue.Init(table.get(), nullptr);
        lowestBlue.Init(table.get(), nullptr);
        // There is no blue card, so the search keeps its starting value: the smallest int for the
        // highest number and the largest for the lowest. That state must name no card.
        EXPECT_EQ(higher.CurrentNumber(), INT_MIN);
        EXPECT_EQ(lower.CurrentNumber(), INT_MAX);
        EXPECT_TRUE(NamedBy(*table, highestBlue).empty());
        EXPECT_TRUE(NamedBy(*table, lowestBlue).empty());
    }
}

class Composites : public ::testing::Test {
  protected:
    Composites() {
        red.Name = "IsRed";
        red.Color = &deck.Red;
        seven.Name = "Seven";
        seven.Numbers = {7};
        blue.Color = &deck.Blue;
    }
    Deck deck;
    IncludesColorCondition red, blue;
    NumberCondition seven;
    HigherNumberCondition higher;
    CompareWithMyNumberCondition compare;
};

TEST_F(Composites, AndSortsByPriorityAndChainsEachChildToTheOneBefore) {
    AndCondition outer;
    AndCondition all;
    // Init sorts this vector in place, so the indices below follow the sorted order: red and seven
    // come first, in either order, then higher and compare.
    all.Conditions = {&higher, &red, &compare, &seven};
    auto table = MakeTable(deck, {"R7"});
    all.Init(table.get(), &outer);
    ASSERT_EQ(all.Conditions.size(), 4u);
    EXPECT_EQ(all.ParentCondition(), &outer);
    EXPECT_EQ(all.BoundTable(), table.get());
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all.Conditions[i]->Priority(), i < 2 ? 0 : 1);
        // Through this chain a child can ask whether the ones before it hold for a card. The first
        // child gets null and not outer, which is recorded as the parent of the And itself.
        EXPECT_EQ(all.Conditions[i]->ParentCondition(), i == 0 ? nullptr : all.Conditions[i - 1]);
        EXPECT_EQ(all.Conditions[i]->BoundTable(), table.get());
    }
}

TEST_F(Composites, ParentsDecideWhichCardsAChildLooksAt) {
    AndCondition redSeven;
    redSeven.Conditions = {&red, &seven};
    auto table = MakeTable(deck, {"R7 G7 R1"});
    redSeven.Init(table.get(), nullptr);
    // Taken after Init, because sorting may change which child comes last.
    const Condition& last = *redSeven.Conditions.back();
    // An empty cell has no card, and the parent test has to answer false for it without looking
    // into the card.
    EXPECT_FALSE(last.ParentSatisfying(nullptr, *(*table)(0, 0)));
    std::vector<bool> parentsHold;
    // The question goes to the parent and not to last itself: the red 1 at (2, 0) gives true when
    // the parent is red, although it is not a 7.
    for (const Card* card : table->Cards()) parentsHold.push_back(last.ParentSatisfying(card, *card));
    // Whichever of the two equal-priority children runs last, its parent is the other one.
    if (&last == &seven)
        EXPECT_EQ(parentsHold, (std::vector<bool>{true, false, true}));
    else
        EXPECT_EQ(parentsHold, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(NamedBy(*table, redSeven), (Cells{{0, 0}}));
}

TEST_F(Composites, OrChildrenStandAlone) {
    OrCondition either;
    // The two children differ in priority, yet they are not chained. If red were the parent of
    // higher, the highest would be sought among red cards, the 1 would be found, and the green 9
    // would not be named.
    either.Conditions = {&higher, &red};
    AndCondition outer;
    auto table = MakeTable(deck, {"R1 G9 B3"});
    either.Init(table.get(), &outer);
    EXPECT_EQ(either.ParentCondition(), &outer);
    for (const Condition* child : either.Conditions) EXPECT_EQ(child->ParentCondition(), nullptr);
    EXPECT_EQ(NamedBy(*table, either), (Cells{{0, 0}, {1, 0}}));  // the highest of all cards, or red
    // Without children an Or has nothing that could hold and an And has nothing that could fail,
    // so they name none and all of the 3 cards.
    OrCondition nothing;
    AndCondition everything;
    nothing.Init(table.get(), nullptr);
    everything.Init(table.get(), nullptr);
    EXPECT_TRUE(NamedBy(*table, nothing).empty());
    EXPECT_EQ(NamedBy(*table, everything).size(), 3u);
}

TEST_F(Composites, NotHandsItsParentToItsChild) {
    NotCondition notHighest;
    notHighest.Condition = &higher;
    // Both have priority 0 and keep their configured order, so the Not's parent is the colour test.
    auto rule = MakeRule(PlayerAction::Click, {{&red, nullptr}, {&notHighest, nullptr}});
    // If the green 10 counted as the highest, the red 9 would pass as "not the highest" and (0, 0)
    // would be named as well. With the colour test as parent the highest is 9, and the 4 alone is
    // left.
    auto table = MakeTable(deck, {"R9 R4 G10"});
    table->SetRule(rule.get());
    // Red and not the highest red: the green 10 is not counted as the highest.
    EXPECT_EQ(NamedBy(*table, *rule), (Cells{{1, 0}}));
}

TEST_F(Composites, NotDoesNotTellItsChildAboutRemovals) {
    NotCondition notHighest;
    notHighest.Condition = &higher;
    auto rule = MakeRule(PlayerAction::Click, {{&red, nullptr}, {&notHighest, nullptr}});
    auto table = MakeTable(deck, {"R9 R4 R2"});
    table->SetRule(rule.get());
    EXPECT_EQ(NamedBy(*table, *rule), (Cells{{1, 0}, {2, 0}}));
    // The 9 is not among the named cards, so clicking it fails. Were the inner condition told of
    // its removal, the highest would drop to 4 and the 2 alone would be named.
    EXPECT_EQ(table->TryAct(PlayerAction::Click, 0, 0, true).Result, GameActResult::Fail);
    // The highest inside the Not is still 9, so the 4 is still "not the highest".
    EXPECT_EQ(NamedBy(*table, *rule), (Cells{{1, 0}, {2, 0}}));
}

TEST_F(Composites, QueriesCombineTheChildren) {
    CardCategory& birds = deck.Bird;
    IncludesCategoryCondition bird;
    bird.IncludedCategory = &birds;
    NotCondition notBlue;
    notBlue.Condition = &blue;
    AndCondition all;
    all.Conditions = {&red, &bird, &notBlue};
    OrCondition any;
    any.Conditions = {&red, &bird, &notBlue};
    // The colours come in the order of the children. A Not passes on what its child refers to,
    // which is how blue gets into the list, and bird adds no colour.
    EXPECT_EQ(all.AffectedColors(), (std::vector<const CardColor*>{&deck.Red, &deck.Blue}));
    EXPECT_EQ(any.AffectedCategories(), (std::vector<const CardCategory*>{&birds}));
    EXPECT_EQ(notBlue.AffectedColors(), (std::vector<const CardColor*>{&deck.Blue}));

    const std::vector<IconColorNumberInfo> none;
    // The cat fails on bird alone, though it passes the other two; the red owl passes all three.
    EXPECT_FALSE(all.CanPassDontFilter(&deck.Cat, &deck.Red, 1, none));
    EXPECT_TRUE(all.CanPassDontFilter(&deck.Owl, &deck.Red, 1, none));
    // For an Or one child is enough. The green cat is neither red nor a bird and gets through on
    // notBlue, while the blue cat in the next line fails all three.
    EXPECT_TRUE(any.CanPassDontFilter(&deck.Cat, &deck.Green, 1, none));  // not blue
    EXPECT_FALSE(any.CanPassDontFilter(&deck.Cat, &deck.Blue, 1, none));
    EXPECT_FALSE(notBlue.CanPassDontFilter(&deck.Owl, &deck.Blue, 1, none));

    NumberCondition noNumbers;
    NotCondition notInvalid;
    notInvalid.Condition = &noNumbers;
    const std::vector<int> numbers = {1, 7};
    EXPECT_FALSE(notInvalid.IsValid(3, 3, numbers));  // the child's answer, not its negation
    EXPECT_TRUE(notBlue.IsValid(3, 3, numbers));
    AndCondition withInvalid;
    // A valid child does not make up for an invalid one: the empty number list makes the whole And
    // invalid.
    withInvalid.Conditions = {&red, &noNumbers};
    EXPECT_FALSE(withInvalid.IsValid(3, 3, numbers));
    withInvalid.Conditions = {&red, &seven};
    EXPECT_TRUE(withInvalid.IsValid(3, 3, numbers));
}

TEST_F(Composites, ChildrenOfACompositeAreTestedOnTheCardItself) {
    // A filtered child inside an And is asked about the card the And is asked about.
    OthersCardFilter others;
    others.FilterMode = CardFilterMode::OneNotEmpty;
    NumberCondition anotherSeven;
    anotherSeven.Numbers = {7};
    anotherSeven.Filter = &others;
    AndCondition redWithAnotherSeven;
    redWithAnotherSeven.Conditions = {&red, &anotherSeven};
    // The red 7 at (0, 0) fails because no other card is a 7, and the green 1 fails on its colour.
    // The red 2 passes both tests, since its filter finds the 7 at (0, 0).
    auto table = MakeTable(deck, {"R7 G1 R2"});
    redWithAnotherSeven.Init(table.get(), nullptr);
    EXPECT_EQ(NamedBy(*table, redWithAnotherSeven), (Cells{{2, 0}}));
}

}  // namespace
