/*
 * Answers the category tests in two ways: for a card lying on a table, and for a candidate icon
 * that is tied to no cell. The card tests read the card's own icon or search its near cards
 * through NearCardHas; the candidate tests have no cell and go by the icon or by the combinations
 * passed in. Init has to bind a table before a near test runs on a card, because those tests
 * dereference BoundTable().
 */
#include "core/rules/conditions/category_conditions.h"

#include <algorithm>

#include "core/rules/table.h"

namespace Maivor::Core::Conditions {
namespace {
// One match is enough; a card without near cards gives false.
bool NearCardHas(const Table& table, const Card& card, const CardCategory* category) {
    for (const Card* near : table.GetNearCards(card))
        if (near->Icon->HasCategory(category)) return true;
    return false;
}
}  // namespace

std::vector<const CardCategory*> CategoryRefCondition::AffectedCategories() const {
    // An unset category yields an empty list, not a list holding a null entry.
    if (const CardCategory* category = ReferredCategory()) return {category};
    return {};
}

bool IncludesCategoryCondition::IsSatisfyingDontFilter(const Card& card, const Card&) const {
    return card.Icon->HasCategory(IncludedCategory);
}
bool IncludesCategoryCondition::CanPassDontFilter(const CardIcon* icon, const CardColor*, int,
                                                  std::span<const IconColorNumberInfo>) const {
    return icon->HasCategory(IncludedCategory);
}

bool ExcludesCategoryCondition::IsSatisfyingDontFilter(const Card& card, const Card&) const {
    return !card.Icon->HasCategory(ExcludedCategory);
}
bool ExcludesCategoryCondition::CanPassDontFilter(const CardIcon* icon, const CardColor*, int,
                                                  std::span<const IconColorNumberInfo>) const {
    return !icon->HasCategory(ExcludedCategory);
}

bool NearWithSameCategoryCondition::IsSatisfyingDontFilter(const Card& card, const Card&) const {
    return card.Icon->HasCategory(Category) && NearCardHas(*BoundTable(), card, Category);
}
bool NearWithSameCategoryCondition::CanPassDontFilter(const CardIcon* icon, const CardColor*, int,
                                                      std::span<const IconColorNumberInfo>) const {
    // Covers half of the card test: near cards are unknown here, so true means possible, not
    // certain.
    return icon->HasCategory(Category);
}

bool NearWithSpecificCategoryCondition::IsSatisfyingDontFilter(const Card& card, const Card&) const {
    return NearCardHas(*BoundTable(), card, NearCategory);
}
bool NearWithSpecificCategoryCondition::CanPassDontFilter(
    const CardIcon*, const CardColor*, int, std::span<const IconColorNumberInfo> combinations) const {
    // The candidate's own icon plays no part, as in the card test; an empty list gives false.
    return std::any_of(combinations.begin(), combinations.end(),
                       [&](const IconColorNumberInfo& c) { return c.Icon->HasCategory(NearCategory); });
}

}  // namespace Maivor::Core::Conditions
