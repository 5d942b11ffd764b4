/*
 * Tests card numbers against a fixed list, against the extreme found on the table, or against
 * mainCard's number. The extreme is cached in _number: Init computes it and CardRemoved refreshes
 * it, so the test itself is a plain comparison.
 */
#include "core/rules/conditions/number_conditions.h"

#include <algorithm>
#include <climits>

#include "core/rules/table.h"

namespace Maivor::Core::Conditions {

bool NumberCondition::IsSatisfyingDontFilter(const Card& card, const Card&) const {
    return std::find(Numbers.begin(), Numbers.end(), card.Number) != Numbers.end();
}

bool NumberCondition::IsValid(int, int, std::span<const int> numbers) const {
    // One usable number suffices: {2, 9} is valid for numbers 1 to 3, {9} or an empty list is not.
    return std::any_of(Numbers.begin(), Numbers.end(),
                       [&](int n) { return std::find(numbers.begin(), numbers.end(), n) != numbers.end(); });
}

bool NumberCondition::CanPassDontFilter(const CardIcon*, const CardColor*, int number,
                                        std::span<const IconColorNumberInfo>) const {
    return std::find(Numbers.begin(), Numbers.end(), number) != Numbers.end();
}

void ExtremeNumberCondition::Init(Table* table, Condition* parentCondition) {
    // Zero marks "not searched yet"; without the reset, StopOnFirstNumber would keep the number of
    // an earlier table.
    _number = 0;
    Condition::Init(table, parentCondition);
    Refresh();
}

void ExtremeNumberCondition::CardRemoved(const Card&) {
    Refresh();
}

void ExtremeNumberCondition::Refresh() {
    if (_number != 0 && StopOnFirstNumber) return;
    _number = _highest ? INT_MIN : INT_MAX;
    for (const Card* card : BoundTable()->Cards()) {
        // Each card is its own mainCard here. With a red-only parent, red 3 and 7 and blue 9 give
        // a highest of 7.
        if (!ParentSatisfying(card, *card)) continue;
        _number = _highest ? std::max(_number, card->Number) : std::min(_number, card->Number);
    }
}

bool ExtremeNumberCondition::IsSatisfyingDontFilter(const Card& card, const Card&) const {
    // A blue 7 would match too; excluding it is left to the parent's own test in the And.
    return card.Number == _number;
}

bool CompareWithMyNumberCondition::IsSatisfyingDontFilter(const Card& card, const Card& mainCard) const {
    // The flags name my side: with MyNumberGreater, my 5 accepts a card of 3. With no flag set
    // nothing passes.
    return (MyNumberGreater && card.Number < mainCard.Number) ||
           (MyNumberLesser && mainCard.Number < card.Number) ||
           (NumbersEquals && card.Number == mainCard.Number);
}

}  // namespace Maivor::Core::Conditions
