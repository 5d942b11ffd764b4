/*
 * Builds tables from seeds and checks their cards, their order of draws and how they play
 * afterwards. Several tests repeat the expected draws on a twin generator, then compare both the
 * cards and the draws that follow, so an extra or missing draw shows even where the layouts agree.
 * Generation first fills every cell and then plants one card for each single-card rule, all from
 * one generator. Layout turns a table into strings so that whole tables can be compared at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/rules/conditions/color_conditions.h"
#include "tests/support/rules_fixture.h"

using namespace Maivor::Core;
using namespace Maivor::Core::Testing;

namespace {

// Every cell x-major: the card's text and its own idea of its position, or "." for an empty cell.
std::vector<std::string> Layout(const Table& table) {
    std::vector<std::string> cells;
    for (int x = 0; x < table.Width(); ++x)
        for (int y = 0; y < table.Height(); ++y) {
            const Card* card = table(x, y);
            // The coordinates are the card's own and not those of the loop, so a card that was
            // placed without updating its position makes the comparison fail.
            cells.push_back(card ? card->ToString() + "@" + std::to_string(card->X) + "," +
                                       std::to_string(card->Y)
                                 : ".");
        }
    return cells;
}

class Generation : public ::testing::Test {
  protected:
    Generation() {
        // The last figure of each entry is the rounds played, as GetIconRoundsPlayed reports it.
        // The colour and number lists differ in length, so a draw made over the wrong list is
        // likely to show.
        _icons = {
            {&_deck.Cat, {&_deck.Red, &_deck.Green}, {1, 2, 3}, 4},
            {&_deck.Dog, {&_deck.Blue}, {5, 6}, 0},
            {&_deck.Owl, {&_deck.Green, &_deck.Blue, &_deck.Red}, {7}, 2},
        };
    }

    Deck _deck;
    std::vector<GenerationIconInfo> _icons;
};

TEST_F(Generation, EveryCellDrawsItsIconThenColourThenNumber) {
    for (int seed : {0, 1, 42, -42, 2147483647}) {
        SCOPED_TRACE(seed);
        auto table = Table::Generate(seed, 3, 2, _icons, {}, 0.5f, 0.5f);
        // The twin must make its draws in the same order as the table. The icon comes first
        // because it decides which colour and number lists the next two draws range over.
        SubtractiveRandom twin(seed);
        std::vector<std::string> expected;
        // Cells are filled with y running fastest: 0,0 then 0,1 then 1,0. Swapping the loops would
        // hand the same draws to other cells.
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 2; ++y) {
                const auto& info = _icons[static_cast<std::size_t>(twin.Next(0, 3))];
                Card card;
                card.Icon = info.Icon;
                // A list with one entry, such as the colours of Dog, still takes its draw.
                card.Color =
                    info.Colors[static_cast<std::size_t>(twin.Next(0, static_cast<int>(info.Colors.size())))];
                card.Number = info.Numbers[static_cast<std::size_t>(
                    twin.Next(0, static_cast<int>(info.Numbers.size())))];
                expected.push_back(card.ToString() + "@" + std::to_string(x) + "," + std::to_string(y));
            }
        EXPECT_EQ(Layout(*table), expected);
        // Equal cards alone would not reveal a draw made after the last cell.
        EXPECT_TRUE(SameNextDraws(table->Random(), twin));
        EXPECT_EQ(table->GetRule(), nullptr);
        EXPECT_EQ(table->RandomReplacementChance(), 0.5f);
        EXPECT_EQ(table->JumpChance(), 0.5f);
    }
}

TEST_F(Generation, TheTableKnowsTheRoundsPlayedOfTheIconsItWasGiven) {
    auto table = Table::Generate(9, 2, 2, _icons, {}, 0, 0);
    EXPECT_EQ(table->GetIconRoundsPlayed(&_deck.Cat), 4);
    EXPECT_EQ(table->GetIconRoundsPlayed(&_deck.Dog), 0);
    EXPECT_EQ(table->GetIconRoundsPlayed(&_deck.Owl), 2);
    // An icon that was not among the inputs reports 0 and not an error.
    CardIcon stranger;
    EXPECT_EQ(table->GetIconRoundsPlayed(&stranger), 0);
}

// Two tables from one seed, played alike with replacements and jumps on, stay alike event for event.
TEST_F(Generation, OneSeedGivesOneTableAndOneRound) {
    _deck.Cat.IconReplacements = {{&_deck.Dog, 0, true, false, false, {}},
                                  {&_deck.Owl, 0, false, true, false, {}}};
    _deck.Dog.CanJump = true;
    _deck.Owl.CanJump = true;
    const std::vector<std::vector<SingleCardSet>> singles = {{{{&_deck.Owl}, {&_deck.Red}, {10}}}};
    Conditions::IncludesColorCondition red;
    red.Color = &_deck.Red;
    // Both passes use this one rule object, so nothing it keeps from the first table may affect
    // the second.
    auto rule = MakeRule(PlayerAction::Click, {{&red, nullptr}});

    std::vector<std::string> logs[2];
    std::vector<std::string> layouts[2];
    for (int copy = 0; copy < 2; ++copy) {
        auto table = Table::Generate(20261223, 5, 6, _icons, singles, 0.3f, 0.4f);
        table->SetRule(rule.get());
        // The handlers write through this reference. The log array is declared outside the loop
        // and so outlives the table that calls them.
        auto& log = logs[copy];
        table->CardMoved.Add([&](int px, int py, int nx, int ny, Card* card) {
            log.push_back("moved " + std::to_string(px) + std::to_string(py) + std::to_string(nx) +
                          std::to_string(ny) + card->ToString());
        });
        table->CardReplaced.Add([&](int x, int y, Card* card, const CardIcon*, const CardIcon*) {
            log.push_back("replaced " + std::to_string(x) + std::to_string(y) + card->ToString());
        });
        table->CardRemoved.Add([&](int x, int y, Card* card) {
            log.push_back("removed " + std::to_string(x) + std::to_string(y) + card->ToString());
        });
        for (int act = 0; act < 60; ++act) {
            // act * 7 % 6 equals act % 6, and 5 and 6 share no factor, so acts 0 to 29 reach each
            // of the 30 cells once and acts 30 to 59 reach them again. Act 8, for example, goes to
            // 3,2. The last argument is false on every third act.
            table->TryAct(PlayerAction::Click, act % 5, (act * 7) % 6, act % 3 != 0);
        }
        layouts[copy] = Layout(*table);
    }
    EXPECT_EQ(layouts[0], layouts[1]);
    EXPECT_EQ(logs[0], logs[1]);
    // The acts did replace and move cards, so the comparison held something.
    EXPECT_TRUE(std::any_of(logs[0].begin(), logs[0].end(),
                            [](const std::string& l) { return l.starts_with("moved"); }));
    EXPECT_TRUE(std::any_of(logs[0].begin(), logs[0].end(),
                            [](const std::string& l) { return l.starts_with("replaced"); }));
    // A neighbouring seed must give another layout, or a generator that ignored its seed would
    // pass the checks above.
    EXPECT_NE(Layout(*Table::Generate(20261223, 5, 6, _icons, singles, 0.3f, 0.4f)),
              Layout(*Table::Generate(20261224, 5, 6, _icons, singles, 0.3f, 0.4f)));
}

TEST_F(Generation, ASingleChoiceTableStillTakesItsThreeDraws) {
    const std::vector<GenerationIconInfo> single = {{&_deck.Dog, {&_deck.Green}, {7}, 0}};
    for (int seed : {0, 1, 2, 99, -7, 2147483647}) {
        SCOPED_TRACE(seed);
        auto table = Table::Generate(seed, 1, 1, single, {}, 0, 0);
        EXPECT_EQ(Layout(*table), (std::vector<std::string>{"(Green Dog 7)@0,0"}));
        // Every choice here is forced, so the cards look the same for all seeds. Only the
        // generator's state can show whether the draws were taken.
        EXPECT_TRUE(SameNextDraws(table->Random(), GeneratorAfterLayout(seed, 1)));
    }
}

TEST_F(Generation, TwoSingleCardRulesPlantInTwoCells) {
    // All generated cards are red cats, so a dog or an owl can only come from planting.
    const std::vector<GenerationIconInfo> cats = {{&_deck.Cat, {&_deck.Red}, {1}, 0}};
    // Each outer entry belongs to one rule and plants a single card from one of its sets. The owl
    // rule has two sets but still adds one owl.
    const std::vector<std::vector<SingleCardSet>> singles = {
        {{{&_deck.Dog}, {&_deck.Blue}, {5}}},
        {{{&_deck.Owl}, {&_deck.Green}, {6}}, {{&_deck.Owl}, {&_deck.Blue}, {8}}},
    };
    for (int seed = 0; seed < 60; ++seed) {
        SCOPED_TRACE(seed);
        // Widths of 1 and 2 with heights of 2 to 4 leave at least two cells, which is just enough
        // for both plants.
        const int width = 1 + seed % 2, height = 2 + seed % 3;
        auto table = Table::Generate(seed, width, height, cats, singles, 0, 0);
        int dogs = 0, owls = 0, cards = 0;
        for (const Card* card : table->Cards()) {
            ++cards;
            dogs += card->Icon == &_deck.Dog;
            owls += card->Icon == &_deck.Owl;
        }
        // Planting replaces a generated card and adds none, so the number of cards stays at width
        // times height.
        EXPECT_EQ(cards, width * height);
        // If both plants landed in one cell, the owl would overwrite the dog and this count would
        // be 0.
        EXPECT_EQ(dogs, 1);
        EXPECT_EQ(owls, 1);
    }
}

// Cell draws of the planting, replayed on a twin: the set, then x and y until an unused cell turns up or
// every cell is used, then the planted icon, colour and number.
TEST_F(Generation, PlantingDrawsAreFixedAndReuseTheLastCellWhenTheTableIsFull) {
    const std::vector<GenerationIconInfo> cats = {{&_deck.Cat, {&_deck.Red}, {1}, 0}};
    const SingleCardSet dog{{&_deck.Dog}, {&_deck.Blue, &_deck.Green}, {5, 6, 7}};
    const SingleCardSet owl{{&_deck.Owl, &_deck.Dog}, {&_deck.Green}, {8, 9}};
    // Three plants are more than the 1x1 and 2x1 tables can hold, exactly fill the 1x3 table and
    // leave room on the 3x3 one.
    const std::vector<std::vector<SingleCardSet>> singles = {{dog}, {owl, dog}, {owl}};
    struct Size {
        int Width, Height;
    };
    for (const Size size : {Size{1, 1}, Size{2, 1}, Size{1, 3}, Size{3, 3}}) {
        for (int seed = 0; seed < 12; ++seed) {
            SCOPED_TRACE(std::to_string(size.Width) + "x" + std::to_string(size.Height) + " seed " +
                         std::to_string(seed));
            auto table = Table::Generate(seed, size.Width, size.Height, cats, singles, 0, 0);
            const int cellCount = size.Width * size.Height;
            // Planting goes on with the generator that made the layout, so the twin starts after
            // the draws of all cells.
            SubtractiveRandom twin = GeneratorAfterLayout(seed, cellCount);
            std::vector<std::string> expected(static_cast<std::size_t>(cellCount), "(Red Cat 1)");
            std::vector<Cell> used;
            for (const auto& sets : singles) {
                // The set is drawn before the cell, and a rule with a single set takes this draw
                // too.
                const SingleCardSet& set =
                    sets[static_cast<std::size_t>(twin.Next(0, static_cast<int>(sets.size())))];
                Cell cell;
                // Both coordinates are drawn again while the cell is taken and free cells remain.
                // On the 2x1 table the third plant finds used.size() at 2, equal to cellCount, so
                // it keeps the first cell it draws. Without the size check the loop would never
                // end on a full table.
                do {
                    cell.first = twin.Next(0, size.Width);
                    cell.second = twin.Next(0, size.Height);
                } while (std::find(used.begin(), used.end(), cell) != used.end() &&
                         static_cast<int>(used.size()) < cellCount);
                // Cells are recorded even when they repeat, so the size never falls back below
                // cellCount once the table is full. On 1x1 it goes 1, 2, 3.
                used.push_back(cell);
                Card card;
                card.Icon =
                    set.Icons[static_cast<std::size_t>(twin.Next(0, static_cast<int>(set.Icons.size())))];
                card.Color =
                    set.Colors[static_cast<std::size_t>(twin.Next(0, static_cast<int>(set.Colors.size())))];
                card.Number =
                    set.Numbers[static_cast<std::size_t>(twin.Next(0, static_cast<int>(set.Numbers.size())))];
                // The index follows the reading order below: cell 2,1 of a 3x3 table is 2 * 3 + 1
                // = 7. A later plant in the same cell overwrites the earlier text.
                expected[static_cast<std::size_t>(cell.first * size.Height + cell.second)] = card.ToString();
            }
            std::vector<std::string> actual;
            for (int x = 0; x < size.Width; ++x)
                for (int y = 0; y < size.Height; ++y) {
                    const Card* card = (*table)(x, y);
                    // A planted card must carry the position of the cell it took over.
                    ASSERT_EQ(card->X, x);
                    ASSERT_EQ(card->Y, y);
                    actual.push_back(card->ToString());
                }
            EXPECT_EQ(actual, expected);
            EXPECT_TRUE(SameNextDraws(table->Random(), twin));
            if (cellCount == 1) {
                // Three plants on one cell: the last one is what remains.
                EXPECT_EQ((*table)(0, 0)->Color, &_deck.Green);
                // The last rule offers only the owl set, with green and the numbers 8 and 9. The
                // numbers of the dog set end at 7, so 8 or more shows that the last plant won.
                EXPECT_GE((*table)(0, 0)->Number, 8);
            }
        }
    }
}

TEST_F(Generation, ReusingATableGivesWhatAFreshOneGives) {
    _deck.Dog.CanJump = true;
    Conditions::IncludesColorCondition blue;
    blue.Color = &_deck.Blue;
    auto rule = MakeRule(PlayerAction::Click, {{&blue, nullptr}});
    // The table to be reused is given another seed, other chances, a rule and twenty acts, so that
    // anything left behind would show up in the comparison.
    auto reused = Table::Generate(5, 6, 5, _icons, {}, 0.5f, 1.0f);
    reused->SetRule(rule.get());
    for (int act = 0; act < 20; ++act) {
        reused->TryAct(PlayerAction::Click, act % 6, act % 5, true);
    }
    struct Size {
        int Width, Height;
    };
    // The same size, a smaller one, a larger one and a single cell. Each pass reuses the table as
    // the pass before left it.
    for (const Size size : {Size{6, 5}, Size{3, 2}, Size{7, 7}, Size{1, 1}}) {
        SCOPED_TRACE(std::to_string(size.Width) + "x" + std::to_string(size.Height));
        reused->Regenerate(31, size.Width, size.Height, _icons, {}, 0.25f, 0.75f);
        auto fresh = Table::Generate(31, size.Width, size.Height, _icons, {}, 0.25f, 0.75f);
        EXPECT_EQ(Layout(*reused), Layout(*fresh));
        // Regenerating drops the rule, so it has to be set again before the table is played.
        EXPECT_EQ(reused->GetRule(), nullptr);
        EXPECT_EQ(reused->JumpChance(), 0.75f);
        EXPECT_TRUE(SameNextDraws(reused->Random(), fresh->Random()));
        // ... and plays like it.
        reused->SetRule(rule.get());
        fresh->SetRule(rule.get());
        for (int act = 0; act < 10; ++act) {
            // Row 0 exists in every size, and the remainder by the width keeps x inside the table
            // even when it is one cell wide.
            const ActOutcome a = reused->TryAct(PlayerAction::Click, act % size.Width, 0, act % 2 == 0);
            const ActOutcome b = fresh->TryAct(PlayerAction::Click, act % size.Width, 0, act % 2 == 0);
            EXPECT_EQ(a.Result, b.Result);
            EXPECT_EQ(a.Removed, b.Removed);
        }
        EXPECT_EQ(Layout(*reused), Layout(*fresh));
    }
}

TEST_F(Generation, ImpossibleInputsFail) {
    const GenerationIconInfo cat{&_deck.Cat, {&_deck.Red}, {1}, 0};
    const SingleCardSet set{{&_deck.Dog}, {&_deck.Blue}, {5}};
    // The two cats stand apart with a dog between them, so comparing only neighbouring entries
    // would miss the duplicate. A repeated icon gives invalid_argument, while an empty list below
    // gives out_of_range.
    EXPECT_THROW(Table::Generate(1, 2, 2, {cat, {&_deck.Dog, {&_deck.Red}, {1}, 0}, cat}, {}, 0, 0),
                 std::invalid_argument);
    struct Case {
        const char* Name;
        std::vector<GenerationIconInfo> Icons;
        std::vector<std::vector<SingleCardSet>> Singles;
    };
    // Each case empties one list that a draw has to choose from. In the fourth, a valid rule comes
    // first, and the empty one after it must still fail.
    const Case cases[] = {
        {"no icon", {}, {}},
        {"no colour", {{&_deck.Cat, {}, {1}, 0}}, {}},
        {"no number", {{&_deck.Cat, {&_deck.Red}, {}, 0}}, {}},
        {"no set for a single-card rule", {cat}, {{set}, {}}},
        {"a set without icons", {cat}, {{{{}, {&_deck.Blue}, {5}}}}},
        {"a set without colours", {cat}, {{{{&_deck.Dog}, {}, {5}}}}},
        {"a set without numbers", {cat}, {{{{&_deck.Dog}, {&_deck.Blue}, {}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_THROW(Table::Generate(1, 2, 2, c.Icons, c.Singles, 0, 0), std::out_of_range);
    }
    // The same cat and set with all their lists filled are accepted, which ties the failures above
    // to the empty lists.
    EXPECT_NO_THROW(Table::Generate(1, 2, 2, {cat}, {{set}}, 0, 0));
}

}  // namespace
