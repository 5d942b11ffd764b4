#pragma once
// A card filter turns a condition on a card into a condition on cells around it.
#include <cstdint>

#include "core/rules/asset.h"
#include "engine/runtime/function_ref.h"

namespace Maivor::Core {
class Table;
struct Card;
}  // namespace Maivor::Core

namespace Maivor::Core::Conditions {

enum class CardFilterMode : std::int32_t {
    AllOrEmpty = 0,
    AllNoneEmpty = 1,
    OneOrEmpty = 2,
    OneNotEmpty = 3
};

// Receives one selected cell; returns false to stop the walk.
using SelectedCellVisitor = Engine::FunctionRef<bool(int x, int y, const Card* card)>;

class CardFilter : public Asset {
  public:
    CardFilterMode FilterMode = CardFilterMode::AllOrEmpty;

    virtual ~CardFilter() = default;
    // Whether cell [cardX, cardY], holding card (or none), is selected relative to mainCard.
    virtual bool Passes(const Card* card, int cardX, int cardY, const Card& mainCard,
                        const Table& table) const = 0;
    // Visits the selected cells in x-major order, exactly those a walk over every cell with Passes selects.
    // Filters that select few cells override it to skip the rest of the grid.
    virtual void VisitSelected(const Card& mainCard, const Table& table, SelectedCellVisitor visit) const;
};

}  // namespace Maivor::Core::Conditions
