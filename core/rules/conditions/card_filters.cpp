/*
 * Implements which cells each card filter selects relative to a main card. The corner and
 * neighbour filters list their four possible cells and pass them to VisitCandidates, which still
 * asks Passes about each, so the flags are tested in one place. OthersCardFilter has no walk of
 * its own here.
 */
#include "core/rules/conditions/card_filters.h"

#include "core/rules/table.h"

namespace Maivor::Core::Conditions {
namespace {
// Visits candidate cells given in x-major order, once each, keeping those inside the grid that pass.
template <std::size_t N>
void VisitCandidates(const CardFilter& filter, const Card& mainCard, const Table& table,
                     const std::pair<int, int> (&cells)[N], SelectedCellVisitor visit) {
    for (std::size_t i = 0; i < N; ++i) {
        const auto [x, y] = cells[i];
        // Must come before the cell is read: neighbours of an edge card can lie outside the grid.
        if (!table.Contains(x, y)) continue;
        bool seen = false;
        // Corners coincide in a narrow table: with width 1, right is 0 and the last two candidates
        // repeat the first two.
        for (std::size_t j = 0; j < i; ++j) seen = seen || cells[j] == cells[i];
        if (seen) continue;
        const Card* card = table(x, y);
        if (filter.Passes(card, x, y, mainCard, table) && !visit(x, y, card)) return;
    }
}
}  // namespace

bool CornerCardFilter::Passes(const Card*, int cardX, int cardY, const Card&, const Table& table) const {
    const int right = table.Width() - 1, bottom = table.Height() - 1;
    return (TopLeft && cardX == 0 && cardY == 0) || (TopRight && cardX == right && cardY == 0) ||
           (BottomLeft && cardX == 0 && cardY == bottom) ||
           (BottomRight && cardX == right && cardY == bottom);
}

void CornerCardFilter::VisitSelected(const Card& mainCard, const Table& table,
                                     SelectedCellVisitor visit) const {
    const int right = table.Width() - 1, bottom = table.Height() - 1;
    // Sorted by x, then y, as VisitSelected promises.
    const std::pair<int, int> cells[] = {{0, 0}, {0, bottom}, {right, 0}, {right, bottom}};
    VisitCandidates(*this, mainCard, table, cells, visit);
}

bool NeighbourFiler::Passes(const Card*, int cardX, int cardY, const Card& mainCard, const Table&) const {
    return (Top && cardX == mainCard.X && cardY == mainCard.Y + 1) ||
           (Bottom && cardX == mainCard.X && cardY == mainCard.Y - 1) ||
           (Left && cardX == mainCard.X - 1 && cardY == mainCard.Y) ||
           (Right && cardX == mainCard.X + 1 && cardY == mainCard.Y);
}

void NeighbourFiler::VisitSelected(const Card& mainCard, const Table& table,
                                   SelectedCellVisitor visit) const {
    const int x = mainCard.X, y = mainCard.Y;
    // For a main card at (0, 0), only (0, 1) and (1, 0) are inside the grid.
    const std::pair<int, int> cells[] = {{x - 1, y}, {x, y - 1}, {x, y + 1}, {x + 1, y}};
    VisitCandidates(*this, mainCard, table, cells, visit);
}

bool OthersCardFilter::Passes(const Card* card, int, int, const Card& mainCard, const Table&) const {
    // Compares addresses, so mainCard must be the table's own object, not a copy. Empty cells pass
    // too.
    return card != &mainCard;
}

}  // namespace Maivor::Core::Conditions
