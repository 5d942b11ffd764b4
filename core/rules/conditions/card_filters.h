#pragma once
// The concrete card filters. Neighbour "Top" is the next row (y + 1) and "Bottom" the previous one, while
// the corner filter calls row 0 the top: rule texts are written against exactly this.
#include "core/rules/conditions/card_filter.h"

namespace Maivor::Core::Conditions {

class CornerCardFilter : public CardFilter {
  public:
    bool TopLeft = true;
    bool TopRight = true;
    bool BottomLeft = true;
    bool BottomRight = true;

    bool Passes(const Card* card, int cardX, int cardY, const Card& mainCard,
                const Table& table) const override;
    void VisitSelected(const Card& mainCard, const Table& table, SelectedCellVisitor visit) const override;
};

class NeighbourFiler : public CardFilter {
  public:
    bool Top = true;
    bool Bottom = true;
    bool Left = true;
    bool Right = true;

    bool Passes(const Card* card, int cardX, int cardY, const Card& mainCard,
                const Table& table) const override;
    void VisitSelected(const Card& mainCard, const Table& table, SelectedCellVisitor visit) const override;
};

// Every cell that does not hold mainCard, empty cells included.
class OthersCardFilter : public CardFilter {
  public:
    bool Passes(const Card* card, int cardX, int cardY, const Card& mainCard,
                const Table& table) const override;
};

}  // namespace Maivor::Core::Conditions
