/*
 * Matches a card's cell against configured columns, rows or positions. The configuration counts
 * from 1 while card coordinates count from 0, so each test adds 1 to the card's side. An empty
 * list is valid on any table but matches no card.
 */
#include "core/rules/conditions/position_conditions.h"

#include <algorithm>

namespace Maivor::Core::Conditions {
namespace {
bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
bool AllWithin(const std::vector<int>& list, int max) {
    // One entry out of range spoils the list: {2, 5} is not valid for a table 4 wide.
    return std::all_of(list.begin(), list.end(), [max](int v) { return v >= 1 && v <= max; });
}
}  // namespace

bool ColumnCondition::IsSatisfyingDontFilter(const Card& card, const Card&) const {
    // X 3 is column 4, the last one on a table 4 wide.
    return Contains(Columns, card.X + 1);
}
bool ColumnCondition::IsValid(int tableWidth, int, std::span<const int>) const {
    return AllWithin(Columns, tableWidth);
}

bool RowCondition::IsSatisfyingDontFilter(const Card& card, const Card&) const {
    return Contains(Rows, card.Y + 1);
}
bool RowCondition::IsValid(int, int tableHeight, std::span<const int>) const {
    return AllWithin(Rows, tableHeight);
}

bool PositionCondition::IsSatisfyingDontFilter(const Card& card, const Card&) const {
    // Both coordinates must match within one entry: (1, 2) and (3, 4) do not accept (1, 4).
    return std::any_of(Positions.begin(), Positions.end(),
                       [&](const Position& p) { return p.X == card.X + 1 && p.Y == card.Y + 1; });
}
bool PositionCondition::IsValid(int tableWidth, int tableHeight, std::span<const int>) const {
    return std::all_of(Positions.begin(), Positions.end(), [&](const Position& p) {
        return p.X >= 1 && p.X <= tableWidth && p.Y >= 1 && p.Y <= tableHeight;
    });
}

}  // namespace Maivor::Core::Conditions
