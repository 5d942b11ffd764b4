/*
 * Tests which cells a card filter selects around a card, and how each mode turns the answers for
 * those cells into one result. Typically a condition is pointed at a filter, bound to a table with
 * Init, and then asked about one card directly or about all of them through NamedBy, which gives
 * the cells of the cards that satisfy it. The filter and the table are handed over as plain
 * pointers, so both must live as long as the questions last. The last test leaves conditions out
 * and compares VisitSelected with a plain walk over the grid.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/rules/conditions/card_filters.h"
#include "core/rules/conditions/color_conditions.h"
#include "core/rules/conditions/number_conditions.h"
#include "tests/support/rules_fixture.h"

using namespace Maivor::Core;
using namespace Maivor::Core::Conditions;
using namespace Maivor::Core::Testing;

namespace {

// The order matches the four columns of Expected below, so one index picks both the mode and its
// expected result.
constexpr std::array<CardFilterMode, 4> Modes = {CardFilterMode::AllOrEmpty, CardFilterMode::AllNoneEmpty,
                                                 CardFilterMode::OneOrEmpty, CardFilterMode::OneNotEmpty};

class Filters : public ::testing::Test {
  protected:
    Filters() { _red.Color = &_deck.Red; }

    // Whether the red condition under this filter holds for the card in [x, y].
    bool Holds(const Table& table, const CardFilter& filter, int x, int y) {
        // Setting the filter and binding again on each call lets one condition serve many tables
        // and filters. The cast is there because Init takes a non-const table.
        _red.Filter = &filter;
        _red.Init(const_cast<Table*>(&table), nullptr);
        // The cell must hold a card, because the pointer is dereferenced on the next line.
        const Card* card = table(x, y);
        // The card is passed both as the one tested and as the one evaluated; with a filter set,
        // the red test is applied to the selected cells and the card's own colour does not matter.
        return _red.IsSatisfying(*card, *card);
    }

    Deck _deck;
    IncludesColorCondition _red;
};

// The centre card of a 3x3 table under a neighbour filter: four selected cells, none beyond the edge.
TEST_F(Filters, EveryModeOverTheSelectedCells) {
    struct Case {
        const char* Name;
        std::vector<std::string> Rows;
        bool Selects;                  // false: a neighbour filter with every side off
        std::array<bool, 4> Expected;  // AllOrEmpty, AllNoneEmpty, OneOrEmpty, OneNotEmpty
    };
    // The centre's neighbours are (1, 0), (0, 1), (2, 1) and (1, 2). In "one passes" just (1, 2)
    // is red, so both One modes hold and both All modes fail. An empty cell counts as a pass for
    // AllOrEmpty and OneOrEmpty, makes AllNoneEmpty fail, and is no help to OneNotEmpty. With
    // nothing selected AllNoneEmpty alone holds: AllOrEmpty accepts four empty cells but not the
    // lack of any cell.
    const Case cases[] = {
        {"all pass", {"G1 R1 G1", "R1 G1 R1", "G1 R1 G1"}, true, {true, true, true, true}},
        {"all fail", {"R1 G1 R1", "G1 R1 G1", "R1 G1 R1"}, true, {false, false, false, false}},
        {"one passes", {"G1 G1 G1", "G1 G1 G1", "G1 R1 G1"}, true, {false, false, true, true}},
        {"passes and an empty cell", {"G1 R1 G1", "R1 G1 .", "G1 R1 G1"}, true, {true, false, true, true}},
        {"fails and an empty cell", {"R1 G1 R1", ". R1 G1", "R1 G1 R1"}, true, {false, false, true, false}},
        {"only empty cells", {"R1 . R1", ". R1 .", "R1 . R1"}, true, {true, false, true, false}},
        {"nothing selected", {"R1 R1 R1", "R1 R1 R1", "R1 R1 R1"}, false, {false, true, false, false}},
    };
    for (const Case& c : cases) {
        auto table = MakeTable(_deck, c.Rows);
        for (std::size_t m = 0; m < Modes.size(); ++m) {
            SCOPED_TRACE(std::string(c.Name) + ", mode " + std::to_string(static_cast<int>(Modes[m])));
            NeighbourFiler filter;
            filter.FilterMode = Modes[m];
            if (!c.Selects) filter.Top = filter.Bottom = filter.Left = filter.Right = false;
            EXPECT_EQ(Holds(*table, filter, 1, 1), c.Expected[m]);
        }
    }
}

TEST_F(Filters, OneOrEmptyHoldsOnTheBorderWithoutLookingAtAnyCell) {
    // Every card is green, so no cell can pass the red test and a true result must come from the
    // border rule alone. Of the 12 cells, (1, 1) and (2, 1) are off the border and give false.
    auto table = MakeTable(_deck, {"G1 G1 G1 G1", "G1 G1 G1 G1", "G1 G1 G1 G1"});
    NeighbourFiler none;
    none.FilterMode = CardFilterMode::OneOrEmpty;
    none.Top = none.Bottom = none.Left = none.Right = false;
    OthersCardFilter others;
    others.FilterMode = CardFilterMode::OneOrEmpty;
    // The casts give the braced list a single element type; the two addresses are of different
    // pointer types.
    for (const CardFilter* filter :
         {static_cast<const CardFilter*>(&none), static_cast<const CardFilter*>(&others)})
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                const bool border = x == 0 || x == 3 || y == 0 || y == 2;
                EXPECT_EQ(Holds(*table, *filter, x, y), border);
            }
}

TEST_F(Filters, CornersAllRedNameEveryCardOrNone) {
    CornerCardFilter corners;
    corners.FilterMode = CardFilterMode::AllNoneEmpty;
    // The corners do not depend on which card is evaluated, so the answer is the same for the
    // whole table and the count is either every card or zero. The table ends with each call, which
    // is why Init has to bind the condition again every time.
    const auto named = [&](const std::vector<std::string>& rows) {
        auto table = MakeTable(_deck, rows);
        _red.Filter = &corners;
        _red.Init(table.get(), nullptr);
        return NamedBy(*table, _red).size();
    };
    // Nine and not four: the condition names the cards that were asked about, not the corners it
    // looked at.
    EXPECT_EQ(named({"R1 G1 R1", "G1 G1 G1", "R1 G1 R1"}), 9u);
    // One empty corner is enough to make AllNoneEmpty fail, even with the other three red.
    EXPECT_EQ(named({"R1 G1 R1", "G1 G1 G1", "R1 G1 ."}), 0u);
    EXPECT_EQ(named({"R1 G1 R1", "G1 R1 G1", "G1 G1 R1"}), 0u);
    EXPECT_EQ(named({"R1"}), 1u);  // one cell is all four corners
    // In a single row the top and bottom corners fall on the same two end cells, so the green
    // cards between them are not looked at.
    EXPECT_EQ(named({"R1 G1 G1 R1"}), 4u);
    EXPECT_EQ(named({"R1 G1 G1 G1"}), 0u);

    // Only the top-right corner (row 0 is the top), in a mode that lets an empty corner pass.
    corners.TopLeft = corners.BottomLeft = corners.BottomRight = false;
    corners.FilterMode = CardFilterMode::AllOrEmpty;
    EXPECT_EQ(named({"G1 G1 R1", "G1 G1 G1"}), 6u);
    // The empty corner passes in this mode. The count is five and not six because the empty cell
    // has no card to name.
    EXPECT_EQ(named({"G1 G1 .", "G1 G1 G1"}), 5u);
    // The red cards at the top left and bottom right are in corners that are switched off, and the
    // top right is green.
    EXPECT_EQ(named({"R1 G1 G1", "G1 G1 R1"}), 0u);
}

TEST_F(Filters, AnotherSevenSomewhereElse) {
    NumberCondition seven;
    seven.Numbers = {7};
    OthersCardFilter others;
    others.FilterMode = CardFilterMode::OneNotEmpty;
    seven.Filter = &others;
    {
        // The filter leaves out the evaluated card itself. The 7 at (1, 0) finds no other 7 and is
        // not named, while the remaining four cards all find it.
        auto table = MakeTable(_deck, {"R1 R7 .", "R2 R3 R4"});
        seven.Init(table.get(), nullptr);
        EXPECT_EQ(NamedBy(*table, seven), (Cells{{0, 0}, {0, 1}, {1, 1}, {2, 1}}));  // not the only 7
    }
    {
        // Now each 7 finds the other one, so all five cards are named.
        auto table = MakeTable(_deck, {"R7 R7 .", "R2 R3 R4"});
        seven.Init(table.get(), nullptr);
        EXPECT_EQ(NamedBy(*table, seven).size(), 5u);
    }
}

TEST_F(Filters, GreaterThanEveryNeighbour) {
    CompareWithMyNumberCondition smaller;
    // "My number" is that of the evaluated card, and it is compared with each selected neighbour,
    // so this names cards that stand above everything next to them. The comparison is strict.
    // Places beyond the edge are not counted as empty cells, or the 9 in the corner would fail
    // under AllNoneEmpty.
    smaller.MyNumberGreater = true;
    NeighbourFiler around;
    around.FilterMode = CardFilterMode::AllNoneEmpty;
    smaller.Filter = &around;
    auto table = MakeTable(_deck, {"R9 R3 R8 R1", "R2 R5 R4 .", "R2 R1 R2 R7"});
    smaller.Init(table.get(), nullptr);
    // The corner 9 beats its two neighbours, the 5 its four, the 8 its three; the 7 has an empty neighbour
    // and the 2 in the corner below only ties with the 2 above it.
    EXPECT_EQ(NamedBy(*table, smaller), (Cells{{0, 0}, {1, 1}, {2, 0}}));
}

TEST_F(Filters, FilteredTestsCompareTheSelectedCardWithTheEvaluatedOne) {
    CompareWithMyNumberCondition equal;
    equal.NumbersEquals = true;
    // Both cards have a null icon and a null colour, so the comparison has to rest on the numbers
    // alone.
    EXPECT_TRUE(
        equal.IsSatisfyingDontFilter(Card{4, nullptr, nullptr, 0, 0}, Card{4, nullptr, nullptr, 1, 0}));
    CompareWithMyNumberCondition lesser;
    lesser.MyNumberLesser = true;
    NeighbourFiler right;
    right.Top = right.Bottom = right.Left = false;
    right.FilterMode = CardFilterMode::OneNotEmpty;
    lesser.Filter = &right;
    // 1 is below 5 and 3 is below 8. The 5 is not below 3, and the 8 has no right neighbour at
    // all, which OneNotEmpty does not accept.
    auto table = MakeTable(_deck, {"R1 R5 R3 R8"});
    lesser.Init(table.get(), nullptr);
    EXPECT_EQ(NamedBy(*table, lesser), (Cells{{0, 0}, {2, 0}}));  // my number is below my right neighbour's
    // Unfiltered, the card is compared with itself: only equality can hold.
    lesser.Filter = nullptr;
    // The filter and the flags take effect when a card is judged, so changing them here needs no
    // new Init.
    lesser.NumbersEquals = false;
    EXPECT_TRUE(NamedBy(*table, lesser).empty());
    // MyNumberLesser is still set. The flags are alternatives, so equality is enough for all four
    // cards.
    lesser.NumbersEquals = true;
    EXPECT_EQ(NamedBy(*table, lesser).size(), 4u);
}

TEST_F(Filters, NeighbourSidesFollowTheRowNumbers) {
    // One side is switched on at a time, so under AllNoneEmpty the result is simply whether that
    // one neighbour is red. Take care when mixing filters: Top is y + 1 here, whereas the top
    // corners of CornerCardFilter are in row 0.
    auto table = MakeTable(_deck, {"G1 G1 G1", "G1 G1 R1", "G1 R1 G1"});
    struct Case {
        const char* Side;
        bool Top, Bottom, Left, Right;
        bool Holds;
    };
    // For the centre card: the red cards are to its right and in the next row (y + 1, "Top").
    const Case cases[] = {
        {"Top", true, false, false, false, true},
        {"Bottom", false, true, false, false, false},
        {"Left", false, false, true, false, false},
        {"Right", false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Side);
        NeighbourFiler side;
        side.FilterMode = CardFilterMode::AllNoneEmpty;
        side.Top = c.Top;
        side.Bottom = c.Bottom;
        side.Left = c.Left;
        side.Right = c.Right;
        EXPECT_EQ(Holds(*table, side, 1, 1), c.Holds);
    }
}

TEST_F(Filters, CanPassDependsOnTheMode) {
    // The lists hold the icon, colour and number of cards that may be on the table. No Init is
    // called in this test, so the question has to be answered without a table.
    const std::vector<IconColorNumberInfo> greenOnly = {{&_deck.Cat, &_deck.Green, 1}};
    const std::vector<IconColorNumberInfo> withRed = {{&_deck.Cat, &_deck.Green, 1},
                                                      {&_deck.Dog, &_deck.Red, 2}};
    struct Case {
        bool Filtered;
        CardFilterMode Mode;
        bool GreenCardGreenTable, GreenCardRedTable, RedCardGreenTable;
    };
    // Without a filter the card's own colour decides. AllOrEmpty and OneOrEmpty give true in all
    // three columns, since empty cells can satisfy them. The other two modes need a passing card
    // in the list: a red card with a list of green ones gets false, because its own colour does
    // not count.
    const Case cases[] = {
        {false, CardFilterMode::AllOrEmpty, false, false, true},
        {true, CardFilterMode::AllOrEmpty, true, true, true},
        {true, CardFilterMode::OneOrEmpty, true, true, true},
        {true, CardFilterMode::AllNoneEmpty, false, true, false},
        {true, CardFilterMode::OneNotEmpty, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Filtered) + " mode " + std::to_string(static_cast<int>(c.Mode)));
        OthersCardFilter others;
        others.FilterMode = c.Mode;
        _red.Filter = c.Filtered ? &others : nullptr;
        EXPECT_EQ(_red.CanPassWithFilter(&_deck.Cat, &_deck.Green, 1, greenOnly), c.GreenCardGreenTable);
        EXPECT_EQ(_red.CanPassWithFilter(&_deck.Cat, &_deck.Green, 1, withRed), c.GreenCardRedTable);
        EXPECT_EQ(_red.CanPassWithFilter(&_deck.Cat, &_deck.Red, 1, greenOnly), c.RedCardGreenTable);
    }
}

// The filters that skip most of the grid must select exactly what the plain walk selects, in its order, and
// stop where the visitor stops.
TEST(FilterWalk, SelectedCellsMatchAFullWalk) {
    Deck deck;
    std::vector<std::unique_ptr<CardFilter>> filters;
    // Each bit of flags switches one corner or side on, so the 16 values cover every combination
    // from none to all four. With OthersCardFilter added there are 33 filters.
    for (int flags = 0; flags < 16; ++flags) {
        auto corner = std::make_unique<CornerCardFilter>();
        corner->TopLeft = flags & 1;
        corner->TopRight = flags & 2;
        corner->BottomLeft = flags & 4;
        corner->BottomRight = flags & 8;
        filters.push_back(std::move(corner));
        auto neighbour = std::make_unique<NeighbourFiler>();
        neighbour->Top = flags & 1;
        neighbour->Bottom = flags & 2;
        neighbour->Left = flags & 4;
        neighbour->Right = flags & 8;
        filters.push_back(std::move(neighbour));
    }
    filters.push_back(std::make_unique<OthersCardFilter>());

    // A single cell, a row, a column and a grid 5 wide and 6 high. In the single cell all four
    // corners coincide, and a corner filter must still visit it just once, as the plain walk does.
    // The last layout has an empty corner at (0, 5), so corners are also tried without a card.
    const std::vector<std::vector<std::string>> layouts = {
        {"R1"},
        {"R1 R2 . R4"},
        {"R1", ".", "R3", "R4"},
        {"R1 R2 R3 R4 R5", "R1 . R3 R4 R5", "R1 R2 R3 R4 R5", "R1 R2 R3 . R5", "R1 R2 R3 R4 R5",
         ". R2 R3 R4 R5"},
    };
    for (const auto& rows : layouts) {
        auto table = MakeTable(deck, rows);
        for (std::size_t f = 0; f < filters.size(); ++f) {
            const CardFilter& filter = *filters[f];
            for (const Card* main : table->Cards()) {
                SCOPED_TRACE(std::to_string(table->Width()) + "x" + std::to_string(table->Height()) +
                             " filter " + std::to_string(f) + " main " + std::to_string(main->X) + "," +
                             std::to_string(main->Y));
                // The walk is the reference: column by column, x outside and y inside, handing
                // Passes a null card for an empty cell.
                std::vector<std::pair<Cell, const Card*>> walked, visited;
                for (int x = 0; x < table->Width(); ++x)
                    for (int y = 0; y < table->Height(); ++y)
                        if (filter.Passes((*table)(x, y), x, y, *main, *table))
                            walked.push_back({{x, y}, (*table)(x, y)});
                filter.VisitSelected(*main, *table, [&](int x, int y, const Card* card) {
                    visited.push_back({{x, y}, card});
                    return true;
                });
                // Positions and card pointers are compared in order, so a cell that is visited
                // twice, out of turn or with another cell's card fails as well.
                EXPECT_EQ(visited, walked);
                // The visitor returns false on call number stopAfter, and no call may follow. With
                // 3 selected cells this is tried for 1 and 2; stopping on the last cell would
                // prove nothing, because the walk ends there anyway.
                for (std::size_t stopAfter = 1; stopAfter < walked.size(); ++stopAfter) {
                    std::size_t calls = 0;
                    filter.VisitSelected(*main, *table,
                                         [&](int, int, const Card*) { return ++calls < stopAfter; });
                    EXPECT_EQ(calls, stopAfter);
                }
            }
        }
    }
}

}  // namespace
