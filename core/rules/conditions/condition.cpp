/*
 * Runs a condition either directly on a card or, when a filter is set, over the cells that the
 * filter selects around mainCard. In the filtered case VisitSelected feeds cells to a callback,
 * which applies the unfiltered test and stops the walk as soon as the filter mode is decided. The
 * table and parent links set by Init serve the filtered test and the parent chain.
 */
#include "core/rules/conditions/condition.h"

#include <cassert>

#include "core/rules/table.h"

namespace Maivor::Core::Conditions {

void CardFilter::VisitSelected(const Card& mainCard, const Table& table, SelectedCellVisitor visit) const {
    for (int x = 0; x < table.Width(); ++x)
        for (int y = 0; y < table.Height(); ++y) {
            const Card* card = table(x, y);
            // The visitor is called for passing cells alone, empty ones included with a null card,
            // and ends the scan by returning false.
            if (Passes(card, x, y, mainCard, table) && !visit(x, y, card)) return;
        }
}

std::string Condition::ToString() const {
    return RemoveAll(WithoutClone(Name), "Condition");
}

void Condition::Init(Table* table, Condition* parentCondition) {
    _table = table;
    _parent = parentCondition;
}

bool Condition::IsSatisfying(const Card& card, const Card& mainCard) const {
    // With a filter the card argument is ignored; mainCard decides which cells are looked at.
    return Filter ? IsSatisfyingFiltered(mainCard) : IsSatisfyingDontFilter(card, mainCard);
}

bool Condition::IsSatisfyingFiltered(const Card& mainCard) const {
    assert(_table && "a filtered condition needs a bound table");
    const Table& table = *_table;
    const CardFilterMode mode = Filter->FilterMode;
    // On a table 5 wide, a mainCard in column 0 or 4 passes here, before any cell is tested.
    if (mode == CardFilterMode::OneOrEmpty && (mainCard.X == 0 || mainCard.X == table.Width() - 1 ||
                                               mainCard.Y == 0 || mainCard.Y == table.Height() - 1))
        return true;

    bool passed = false, empty = false;
    bool decided = false, answer = false;
    Filter->VisitSelected(mainCard, table, [&](int, int, const Card* card) {
        bool failed = false;
        if (!card) {
            empty = true;
        } else if (IsSatisfyingDontFilter(*card, mainCard)) {
            passed = true;
        } else {
            failed = true;
        }
        // A mode is decided once no further cell can change its answer: one hit for the One modes,
        // one miss for the All modes.
        switch (mode) {
            case CardFilterMode::OneNotEmpty:
                decided = passed;
                answer = true;
                break;
            case CardFilterMode::OneOrEmpty:
                decided = passed || empty;
                answer = true;
                break;
            case CardFilterMode::AllOrEmpty:
                decided = failed;
                answer = false;
                break;
            case CardFilterMode::AllNoneEmpty:
                decided = failed || empty;
                answer = false;
                break;
        }
        return !decided;
    });
    if (decided) return answer;
    // Reached when no cell settled it. If the filter selected no cells, AllOrEmpty gives false but
    // AllNoneEmpty gives true.
    switch (mode) {
        case CardFilterMode::AllOrEmpty:
            return passed || empty;
        case CardFilterMode::AllNoneEmpty:
            return true;
        default:
            return false;
    }
}

bool Condition::ParentSatisfying(const Card* card, const Card& mainCard) const {
    if (!card) return false;
    // Inside an And each parent is the previous sibling, so the walk covers the siblings sorted
    // before this one. Without a parent a non-null card passes.
    for (const Condition* parent = _parent; parent; parent = parent->_parent)
        if (!parent->IsSatisfying(*card, mainCard)) return false;
    return true;
}

bool Condition::CanPassWithFilter(const CardIcon* icon, const CardColor* color, int number,
                                  std::span<const IconColorNumberInfo> combinations) const {
    if (!Filter) return CanPassDontFilter(icon, color, number, combinations);
    switch (Filter->FilterMode) {
        case CardFilterMode::AllOrEmpty:
        case CardFilterMode::OneOrEmpty:
            // Empty cells can satisfy these modes, so no combination is needed.
            return true;
        case CardFilterMode::AllNoneEmpty:
        case CardFilterMode::OneNotEmpty:
            break;
    }
    // The filter looks at other cells, so the candidate itself is not tested; one fitting
    // combination is enough.
    for (const auto& combination : combinations)
        if (CanPassDontFilter(combination.Icon, combination.Color, combination.Number, combinations))
            return true;
    return false;
}

}  // namespace Maivor::Core::Conditions
