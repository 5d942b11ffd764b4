/*
 * Pins down what one act does to a small table: which cards go, turn or jump, and which random
 * draws are spent. Tables are laid out from text, a row per string, where R1 is a red cat, G2d a
 * green dog and B3o a blue owl. Many tests bind a rule, attach an EventLog, act and compare its
 * lines with the expected ones; rule and log must both be in place before the act. Draws are
 * checked against a second generator that GeneratorAfterLayout brings to the same point from the
 * seed and the number of cells, empty ones included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rules/conditions/color_conditions.h"
#include "core/rules/conditions/number_conditions.h"
#include "engine/runtime/log.h"
#include "tests/support/rules_fixture.h"

using namespace Maivor::Core;
using namespace Maivor::Core::Testing;
using Maivor::Core::Conditions::HigherNumberCondition;
using Maivor::Core::Conditions::IncludesColorCondition;

namespace {

std::string CellText(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// Every event of a table as one line, in the order raised, with the card as it is when raised.
struct EventLog {
    std::vector<std::string> Lines;
    // The handlers hold the address of this log, so it must stay where it was built and be alive
    // whenever the table raises an event. A suffix such as " misplaced" appears when the grid
    // disagrees with the event, which makes the line differ from the expected one.
    explicit EventLog(Table& table) {
        table.CardMoved.Add([this, &table](int px, int py, int nx, int ny, Card* card) {
            Lines.push_back("moved " + CellText(px, py) + "->" + CellText(nx, ny) + " " + card->ToString() +
                            (table(nx, ny) == card && card->X == nx && card->Y == ny ? "" : " misplaced"));
        });
        table.CardReplaced.Add(
            [this, &table](int x, int y, Card* card, const CardIcon* prev, const CardIcon* next) {
                Lines.push_back("replaced " + CellText(x, y) + " " + card->ToString() + " " + prev->Name +
                                "->" + next->Name + (table(x, y) == card ? "" : " not in its cell"));
            });
        // A removed card has to be out of its cell before the event is raised, while a moved one
        // already stands in the new cell.
        table.CardRemoved.Add([this, &table](int x, int y, Card* card) {
            Lines.push_back("removed " + CellText(x, y) + " " + card->ToString() +
                            (table(x, y) == nullptr ? "" : " still in its cell"));
        });
    }
};

// A red-card click rule, bound to the table; "rule_red_tap" makes "tap" its click verb.
class TableActs : public ::testing::Test {
  protected:
    // The rules point to _red and _red points into _deck; as the members are declared in that
    // order, each outlives what refers to it.
    TableActs() {
        _red.Name = "IsRedCondition";
        _red.Color = &_deck.Red;
        _clickRed = MakeRule(PlayerAction::Click, {{&_red, nullptr}}, "ClickRed");
        _clickRed->Descriptions = {{"rule_red_tap", "lose_red_tap", {}}};
        _shakeRed = MakeRule(PlayerAction::Shake, {{&_red, nullptr}}, "ShakeRed");
    }

    Deck _deck;
    IncludesColorCondition _red;
    std::unique_ptr<Rule> _clickRed;
    std::unique_ptr<Rule> _shakeRed;
};

TEST_F(TableActs, ClickOnAnEmptyCellDoesNothingAndDrawsNothing) {
    _deck.Dog.CanJump = true;
    _deck.Cat.IconReplacements = {{&_deck.Dog, 0, true, false, false, {}}};
    // With both chances at 1, any follow-up would show: the red cats would turn and the green dog
    // would jump.
    const TableOptions options{.Seed = 77, .RandomReplacementChance = 1, .JumpChance = 1};
    auto table = MakeTable(_deck, {"R1 .", "G2d R3"}, options);
    table->SetRule(_clickRed.get());
    EventLog events(*table);

    const ActOutcome act = table->TryAct(PlayerAction::Click, 1, 0, true);
    EXPECT_EQ(act.Result, GameActResult::NoAction);
    EXPECT_EQ(act.Removed, 0);
    EXPECT_TRUE(events.Lines.empty());
    EXPECT_EQ(AllCells(*table), (Cells{{0, 0}, {0, 1}, {1, 1}}));
    EXPECT_TRUE(SameNextDraws(table->Random(), GeneratorAfterLayout(options.Seed, 4)));
}

TEST_F(TableActs, ShakeInAShakeRoundRemovesTheMatchingCardsOnly) {
    _deck.Dog.CanJump = true;
    _deck.Cat.IconReplacements = {{&_deck.Dog, 0, true, false, false, {}}};
    const TableOptions options{.Seed = 3, .RandomReplacementChance = 1, .JumpChance = 1};
    auto table = MakeTable(_deck, {"R1 G2d .", "B3 R4 G5d"}, options);
    table->SetRule(_shakeRed.get());
    EventLog events(*table);

    // The position plays no part in a shake: the cards come from the whole grid, and the second
    // shake below is aimed at an empty cell and still succeeds.
    ActOutcome act = table->TryAct(PlayerAction::Shake, 0, 0, true);
    EXPECT_EQ(act.Result, GameActResult::Success);
    EXPECT_EQ(act.Removed, 2);
    EXPECT_EQ(events.Lines, (std::vector<std::string>{"removed 0,0 (Red Cat 1)", "removed 1,1 (Red Cat 4)"}));
    // No replacement and no jump follows a shake: the generator is untouched.
    EXPECT_TRUE(SameNextDraws(table->Random(), GeneratorAfterLayout(options.Seed, 6)));

    // Nothing left to match: still a success.
    events.Lines.clear();
    act = table->TryAct(PlayerAction::Shake, 2, 0, true);
    EXPECT_EQ(act.Result, GameActResult::Success);
    EXPECT_EQ(act.Removed, 0);
    EXPECT_TRUE(events.Lines.empty());
}

TEST_F(TableActs, ShakeCollectsItsCardsBeforeTheFirstRemoval) {
    HigherNumberCondition highest;
    highest.Name = "HigherNumberCondition";
    auto shakeHighest = MakeRule(PlayerAction::Shake, {{&highest, nullptr}});
    auto table = MakeTable(_deck, {"R9 B9 G4"});
    table->SetRule(shakeHighest.get());

    // Both nines go in one shake. If the rule were asked again after each removal, the 4 would go
    // as well, giving 3 instead of 2.
    const ActOutcome act = table->TryAct(PlayerAction::Shake, 0, 0, true);
    EXPECT_EQ(act.Result, GameActResult::Success);
    EXPECT_EQ(act.Removed, 2);
    EXPECT_EQ(AllCells(*table), (Cells{{2, 0}}));  // the 4 became the highest only after the removals
    EXPECT_EQ(NamedBy(*table, *shakeHighest), (Cells{{2, 0}}));
}

TEST_F(TableActs, AnActThatIsNotTheRulesActChangesNothing) {
    auto table = MakeTable(_deck, {"R1 R2"});
    table->SetRule(_shakeRed.get());
    EventLog events(*table);
    const ActOutcome act = table->TryAct(PlayerAction::Sing, 0, 0, true);
    EXPECT_EQ(act.Result, GameActResult::NoAction);
    EXPECT_EQ(act.Removed, 0);
    EXPECT_TRUE(events.Lines.empty());
    EXPECT_EQ(AllCells(*table).size(), 2u);

    // The same table takes a new rule; now the shake is the act that doesn't fit.
    table->SetRule(_clickRed.get());
    EXPECT_EQ(table->TryAct(PlayerAction::Shake, 0, 0, true).Result, GameActResult::NoAction);
    EXPECT_EQ(table->TryAct(PlayerAction::Sing, 1, 0, true).Result, GameActResult::NoAction);
    EXPECT_TRUE(events.Lines.empty());
}

TEST_F(TableActs, ClickResultsAndRemovals) {
    struct Case {
        const char* Name;
        bool ShakeRule;
        int X;  // 0: red (matching) card, 1: green card
        bool AlwaysRemove;
        GameActResult Result;
        int Removed;
    };
    // In a shake round a click is a Fail even on a matching card, yet the card still goes with
    // AlwaysRemove off. So the result needs the rule's own act, while removal follows from the
    // match or from AlwaysRemove.
    const Case cases[] = {
        {"right click", false, 0, false, GameActResult::Success, 1},
        {"right click, always remove", false, 0, true, GameActResult::Success, 1},
        {"wrong click, search", false, 1, false, GameActResult::Fail, 0},
        {"wrong click, game", false, 1, true, GameActResult::Fail, 1},
        {"matching click in a shake round", true, 0, false, GameActResult::Fail, 1},
        {"other click in a shake round", true, 1, false, GameActResult::Fail, 0},
        {"other click in a shake round, game", true, 1, true, GameActResult::Fail, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto table = MakeTable(_deck, {"R1 G2"});
        table->SetRule(c.ShakeRule ? _shakeRed.get() : _clickRed.get());
        const ActOutcome act = table->TryAct(PlayerAction::Click, c.X, 0, c.AlwaysRemove);
        EXPECT_EQ(act.Result, c.Result);
        EXPECT_EQ(act.Removed, c.Removed);
        EXPECT_EQ((*table)(c.X, 0) == nullptr, c.Removed == 1);
    }
}

TEST_F(TableActs, AWrongClickThatLeavesTheCardStillReplacesAndMovesOthers) {
    _deck.Cat.IconReplacements = {{&_deck.Owl, 0, true, false, false, {}}};
    // One open colour for the owl makes the event text certain without knowing the draw.
    _deck.Owl.ColorUnlocks = {{0, &_deck.Blue}};
    _deck.Dog.CanJump = true;
    auto table = MakeTable(_deck, {"G1d R2 ."}, {.Seed = 5, .RandomReplacementChance = 1, .JumpChance = 1});
    table->SetRule(_clickRed.get());
    EventLog events(*table);

    // The clicked card is the dog: wrong, and left in place because alwaysRemove is false.
    const ActOutcome act = table->TryAct(PlayerAction::Click, 0, 0, false);
    EXPECT_EQ(act.Result, GameActResult::Fail);
    EXPECT_EQ(act.Removed, 0);
    EXPECT_EQ(events.Lines, (std::vector<std::string>{"replaced 1,0 (Blue Owl 2) Cat->Owl"}));
    ASSERT_NE((*table)(0, 0), nullptr);
    EXPECT_EQ((*table)(0, 0)->Icon, &_deck.Dog);  // the clicked card never jumps

    // Clicking the owl: the dog may now jump to the only free cell.
    events.Lines.clear();
    // The owl isn't red either, so it stays where it is, and {2, 0} is the one landing cell.
    EXPECT_EQ(table->TryAct(PlayerAction::Click, 1, 0, false).Result, GameActResult::Fail);
    EXPECT_EQ(events.Lines, (std::vector<std::string>{"moved 0,0->2,0 (Green Dog 1)"}));
}

TEST_F(TableActs, AnAfterRemoveReplacementKeepsTheCardInItsCell) {
    _deck.Dog.ColorUnlocks = {{0, &_deck.Green}};
    struct Case {
        const char* Name;
        bool OnlySelectedVerbs;
        std::vector<std::string> Verbs;
        int RoundsToUnlock;
        bool Replaced;
    };
    // The locked case shows that a replacement needing 1 round stays shut at 0 rounds played; the
    // minimum of 1 applies to colours only.
    const Case cases[] = {
        {"any verb", false, {}, 0, true},
        {"the rule's verb", true, {"shake", "tap"}, 0, true},
        {"verbs match exactly", true, {"Tap", "tap "}, 0, false},
        {"no verb listed", true, {}, 0, false},
        {"locked", false, {}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        _deck.Cat.IconReplacements = {
            {&_deck.Dog, c.RoundsToUnlock, false, true, c.OnlySelectedVerbs, c.Verbs}};
        auto table = MakeTable(_deck, {"R1 B2"});
        table->SetRule(_clickRed.get());
        EventLog events(*table);
        Card* card = (*table)(0, 0);
        const ActOutcome act = table->TryAct(PlayerAction::Click, 0, 0, true);
        EXPECT_EQ(act.Result, GameActResult::Success);
        // A card that turns instead of leaving still counts as removed.
        EXPECT_EQ(act.Removed, 1);
        if (c.Replaced) {
            EXPECT_EQ(events.Lines, (std::vector<std::string>{"replaced 0,0 (Green Dog 1) Cat->Dog"}));
            // The same Card object stays, with a new icon and colour and its old number, so the
            // pointer taken before the act still matches the cell.
            EXPECT_EQ((*table)(0, 0), card);
        } else {
            EXPECT_EQ(events.Lines, (std::vector<std::string>{"removed 0,0 (Red Cat 1)"}));
        }
    }
}

TEST_F(TableActs, AnAfterRemoveReplacementIsReportedToTheRuleAsARemoval) {
    _deck.Cat.IconReplacements = {{&_deck.Dog, 0, false, true, false, {}}};
    _deck.Dog.ColorUnlocks = {{0, &_deck.Green}};
    HigherNumberCondition highest;
    highest.Name = "HigherNumberCondition";
    auto highestRed = MakeRule(PlayerAction::Click, {{&highest, nullptr}, {&_red, nullptr}});
    auto table = MakeTable(_deck, {"R9 R4"});
    // The clicked 9 never leaves its cell. If the rule went on holding 9 as the highest red
    // number, it would find no red card to name and the 4 would be passed over.
    table->SetRule(highestRed.get());
    ASSERT_EQ(table->TryAct(PlayerAction::Click, 0, 0, true).Result, GameActResult::Success);
    // The 9 stays as a green dog; the highest red number is looked for again.
    EXPECT_EQ(NamedBy(*table, *highestRed), (Cells{{1, 0}}));
}

TEST_F(TableActs, ACardChangedInAnActIsNotTouchedAgainInIt) {
    // Cats turn into dogs at random, dogs jump, owls turn into cats and jump: everything is eligible.
    _deck.Cat.IconReplacements = {{&_deck.Dog, 0, true, false, false, {}}};
    _deck.Owl.IconReplacements = {{&_deck.Cat, 0, true, false, false, {}}};
    _deck.Dog.CanJump = true;
    _deck.Owl.CanJump = true;
    // At chance 1 each eligible card must act, so a card left alone was barred by the rule under
    // test and not by luck.
    const TableOptions always{.Seed = 11, .RandomReplacementChance = 1, .JumpChance = 1};

    {
        SCOPED_TRACE("a replaced card does not jump, the clicked owl neither turns nor jumps");
        auto table = MakeTable(_deck, {"G1o G2 . ."}, always);
        table->SetRule(_clickRed.get());
        EventLog events(*table);
        table->TryAct(PlayerAction::Click, 0, 0, false);
        ASSERT_EQ(events.Lines.size(), 1u);
        // Compares the start of the line only, as the new dog's colour is drawn. A rfind limited
        // to position 0 is a starts-with test.
        EXPECT_EQ(events.Lines[0].rfind("replaced 1,0 (", 0), 0u) << events.Lines[0];
        EXPECT_EQ((*table)(0, 0)->Icon, &_deck.Owl);
    }
    {
        SCOPED_TRACE("a card that jumped into a later cell does not jump again there");
        // The dog lands at x = 2, which the scan reaches afterwards. The cat would turn into a dog
        // at chance 1 if it weren't the clicked card.
        auto table = MakeTable(_deck, {"G1d B2 ."}, always);
        table->SetRule(_clickRed.get());
        EventLog events(*table);
        table->TryAct(PlayerAction::Click, 1, 0, false);
        EXPECT_EQ(events.Lines, (std::vector<std::string>{"moved 0,0->2,0 (Green Dog 1)"}));
    }
    {
        SCOPED_TRACE("a cell emptied by a jump is free for a later jump");
        // The first dog has {1, 0} as its one free cell. Its jump empties {0, 0}, the only place
        // left for the dog at {2, 0}, so both lines are certain.
        auto table = MakeTable(_deck, {"G1d . G3d B4"}, always);
        table->SetRule(_clickRed.get());
        EventLog events(*table);
        table->TryAct(PlayerAction::Click, 3, 0, false);
        EXPECT_EQ(events.Lines,
                  (std::vector<std::string>{"moved 0,0->1,0 (Green Dog 1)", "moved 2,0->0,0 (Green Dog 3)"}));
    }
    {
        SCOPED_TRACE("a card replaced after its removal is neither replaced at random nor moved");
        _deck.Cat.IconReplacements = {{&_deck.Dog, 0, false, true, false, {}},
                                      {&_deck.Owl, 0, true, false, false, {}}};
        // The cat becomes a dog, and dogs jump at chance 1 with two free cells here; a single
        // event shows that the turned card is left out.
        auto table = MakeTable(_deck, {"R1 . ."}, always);
        table->SetRule(_clickRed.get());
        EventLog events(*table);
        table->TryAct(PlayerAction::Click, 0, 0, true);
        ASSERT_EQ(events.Lines.size(), 1u);
        EXPECT_EQ(events.Lines[0].rfind("replaced 0,0 (", 0), 0u) << events.Lines[0];
    }
}

TEST_F(TableActs, WithoutAFreeCellNoCardJumpsButEveryEligibleCardDrawsItsFraction) {
    _deck.Dog.CanJump = true;
    _deck.Cat.CanJump = true;
    _deck.Cat.JumpRoundsToUnlock = 1;  // not yet: rounds played are 0, so cats draw nothing
    for (float chance : {0.0f, 1.0f}) {
        SCOPED_TRACE(chance);
        // Chance 0 and chance 1 must use the same draws: the fraction is taken either way, and a
        // hit finds no cell to land on and so draws no second number.
        const TableOptions options{.Seed = 21, .JumpChance = chance};
        // Removing the clicked card empties its cell, which is never a landing cell.
        auto table = MakeTable(_deck, {"R1d G2 R3d B4o"}, options);
        table->SetRule(_clickRed.get());
        EventLog events(*table);
        EXPECT_EQ(table->TryAct(PlayerAction::Click, 3, 0, true).Result, GameActResult::Fail);
        EXPECT_EQ(events.Lines, (std::vector<std::string>{"removed 3,0 (Blue Owl 4)"}));
        SubtractiveRandom expected = GeneratorAfterLayout(options.Seed, 4);
        expected.NextDouble();  // the dog at [0, 0]
        expected.NextDouble();  // the dog at [2, 0]
        EXPECT_TRUE(SameNextDraws(table->Random(), expected));
    }
}

// The draws of one click, computed step by step from a twin generator: the after-remove pick and its
// colour, every random-replacement fraction and the colour of the chosen one, the jump fraction and the
// landing cell.
TEST_F(TableActs, TheDrawsOfAClickComeInAFixedOrder) {
    // Two entries for the cat, so the after-remove pick is a real draw between dog and owl.
    _deck.Cat.IconReplacements = {{&_deck.Dog, 0, false, true, false, {}},
                                  {&_deck.Owl, 0, false, true, false, {}}};
    _deck.Dog.IconReplacements = {{&_deck.Owl, 0, true, false, false, {}},
                                  {&_deck.Cat, 0, true, false, false, {}}};
    // Colours of a replacement are those open after max(1, rounds played of the old icon) = 1 round.
    _deck.Dog.ColorUnlocks = {{0, &_deck.Red}, {1, &_deck.Green}, {2, &_deck.Blue}};
    _deck.Owl.ColorUnlocks = {{0, &_deck.Blue}};
    _deck.Owl.CanJump = true;
    // At 1 round red and green are open; blue needs 2.
    const std::vector<const CardColor*> dogColors = {&_deck.Red, &_deck.Green};
    const std::vector<const CardColor*> catColors = {&_deck.Red, &_deck.Green, &_deck.Blue};

    int pickedOwl = 0, dogTurned = 0, dogToCat = 0, owlJumped = 0;
    constexpr int Seeds = 40;
    for (int seed = 1; seed <= Seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // One card for each stage: the cat is clicked, the dog may turn at random, the owl may
        // jump, and {3, 0} is the one place to land.
        auto table = MakeTable(_deck, {"R1 G2d B3o ."},
                               {.Seed = seed, .RandomReplacementChance = 0.5f, .JumpChance = 0.5f});
        table->SetRule(_clickRed.get());
        EventLog events(*table);

        // From here the twin repeats the table's draws in order, and a single call out of place
        // would shift all that follow.
        SubtractiveRandom twin = GeneratorAfterLayout(seed, 4);
        std::vector<std::string> expected;
        if (twin.Next(0, 2) == 0) {
            expected.push_back("replaced 0,0 (" + dogColors[static_cast<std::size_t>(twin.Next(0, 2))]->Name +
                               " Dog 1) Cat->Dog");
        } else {
            // The owl has one colour, but picking it still takes a draw, thrown away here to keep
            // the twin in step.
            twin.Next(0, 1);
            expected.push_back("replaced 0,0 (Blue Owl 1) Cat->Owl");
            ++pickedOwl;
        }
        // Both fractions are drawn before either is looked at: the entry for the cat costs a draw
        // even when the owl entry has hit, and the owl wins if both do.
        const bool toOwl = twin.NextDouble() < 0.5f;
        const bool toCat = twin.NextDouble() < 0.5f;
        if (toOwl) {
            twin.Next(0, 1);
            expected.push_back("replaced 1,0 (Blue Owl 2) Dog->Owl");
        } else if (toCat) {
            expected.push_back("replaced 1,0 (" + catColors[static_cast<std::size_t>(twin.Next(0, 3))]->Name +
                               " Cat 2) Dog->Cat");
        }
        dogTurned += toOwl || toCat;
        dogToCat += !toOwl && toCat;
        // Only the owl at {2, 0} gets a jump fraction. Cards that became owls at {0, 0} or {1, 0}
        // changed in this act and draw none.
        if (twin.NextDouble() < 0.5f) {
            twin.Next(0, 1);
            expected.push_back("moved 2,0->3,0 (Blue Owl 3)");
            ++owlJumped;
        }

        EXPECT_EQ(table->TryAct(PlayerAction::Click, 0, 0, true).Result, GameActResult::Success);
        EXPECT_EQ(events.Lines, expected);
        EXPECT_TRUE(SameNextDraws(table->Random(), twin));
    }
    // The seeds took every branch.
    EXPECT_GT(pickedOwl, 0);
    EXPECT_LT(pickedOwl, Seeds);
    EXPECT_GT(dogTurned, 0);
    EXPECT_LT(dogTurned, Seeds);
    EXPECT_GT(dogToCat, 0);
    EXPECT_GT(owlJumped, 0);
    EXPECT_LT(owlJumped, Seeds);
}

TEST_F(TableActs, RemovingFromAnEmptyCellLogsAndChangesNothing) {
    auto table = MakeTable(_deck, {"R1 ."});
    table->SetRule(_clickRed.get());
    EventLog events(*table);
    Engine::LogCapture log;
    table->RemoveCard(1, 0);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"card == null"}));
    EXPECT_TRUE(events.Lines.empty());
    EXPECT_EQ(AllCells(*table), (Cells{{0, 0}}));
}

TEST(Table, CellsNearACardInGridOrder) {
    Deck deck;
    // The middle cell is empty to show that gaps are skipped. The orders below put left first and
    // below last, and diagonal cells don't count: for {1, 0} neither the 4 nor the 6 is listed.
    auto table = MakeTable(deck, {"R1 R2 R3", "R4 . R6", "R7 R8 R9"});
    const auto numbersNear = [&](int x, int y) {
        std::vector<int> numbers;
        for (const Card* card : table->GetNearCards(*(*table)(x, y))) numbers.push_back(card->Number);
        return numbers;
    };
    EXPECT_EQ(numbersNear(0, 0), (std::vector<int>{2, 4}));  // right, below
    EXPECT_EQ(numbersNear(2, 2), (std::vector<int>{8, 6}));  // left, above
    EXPECT_EQ(numbersNear(1, 0), (std::vector<int>{1, 3}));  // the empty cell below is skipped
    EXPECT_EQ(numbersNear(0, 1), (std::vector<int>{1, 7}));  // left of the grid and the empty cell skipped
    EXPECT_EQ(numbersNear(1, 2), (std::vector<int>{7, 9}));
}

TEST(Table, CellAccessInsideAndOutsideTheGrid) {
    Deck deck;
    auto table = MakeTable(deck, {"R1 .", "R3 R4", "R5 R6"});
    EXPECT_EQ(table->Width(), 2);
    EXPECT_EQ(table->Height(), 3);
    EXPECT_EQ(table->TryGetCard(0, 2)->Number, 5);
    EXPECT_EQ(table->TryGetCard(1, 0), nullptr);
    // One step past each of the four edges of the 2x3 grid. TryGetCard answers null there, the
    // same as for an empty cell, while the call operator throws.
    for (const auto& [x, y] : Cells{{-1, 0}, {0, -1}, {2, 0}, {0, 3}}) {
        EXPECT_EQ(table->TryGetCard(x, y), nullptr);
        EXPECT_THROW((*table)(x, y), std::out_of_range);
    }
    IncludesColorCondition red;
    red.Color = &deck.Red;
    auto rule = MakeRule(PlayerAction::Shake, {{&red, nullptr}});
    table->SetRule(rule.get());
    // The range check holds for a shake too, although a shake doesn't use the position to choose
    // its cards.
    EXPECT_THROW(table->TryAct(PlayerAction::Shake, 2, 0, true), std::out_of_range);
}

TEST(Table, TheCardWalkSeesTheGridAsItIsAtEachStep) {
    Deck deck;
    auto table = MakeTable(deck, {"R1 R2", "R3 R4"});
    std::vector<int> seen;
    for (Card* card : table->Cards()) {
        seen.push_back(card->Number);
        // Clears a cell the walk hasn't reached yet. A list of cards gathered at the start would
        // still give the 2.
        if (card->Number == 1) table->SetCell(1, 0, nullptr);  // the card with 2, later in the walk
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
}

}  // namespace
