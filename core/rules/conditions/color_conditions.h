/*
 * Tests one colour by comparing pointers, so two colour assets with equal contents still count as
 * different. The base holds the colour and the answers that do not depend on the test; the two
 * leaves are exact opposites, for a card as well as for a candidate. Neither needs a bound table
 * unless a filter is set.
 */
#pragma once
// Conditions on a card's colour, compared by asset.
#include "core/rules/conditions/condition.h"

namespace Maivor::Core::Conditions {

class ColorRefCondition : public Condition {
  public:
    const CardColor* Color = nullptr;
    std::vector<const CardIcon*> AffectedIcons() const override { return {}; }
    std::vector<const CardCategory*> AffectedCategories() const override { return {}; }
    // Gives a list of one entry even while Color is null, so a reader of the list can meet a null
    // pointer.
    std::vector<const CardColor*> AffectedColors() const override { return {Color}; }
    bool IsValid(int, int, std::span<const int>) const override { return true; }
};

class IncludesColorCondition : public ColorRefCondition {
  public:
    bool IsSatisfyingDontFilter(const Card& card, const Card&) const override { return card.Color == Color; }
    bool CanPassDontFilter(const CardIcon*, const CardColor* color, int,
                           std::span<const IconColorNumberInfo>) const override {
        return color == Color;
    }
    std::unique_ptr<Condition> Clone() const override { return CloneAs<IncludesColorCondition>(); }
};

class ExcludesColorCondition : public ColorRefCondition {
  public:
    bool IsSatisfyingDontFilter(const Card& card, const Card&) const override { return card.Color != Color; }
    bool CanPassDontFilter(const CardIcon*, const CardColor* color, int,
                           std::span<const IconColorNumberInfo>) const override {
        return color != Color;
    }
    std::unique_ptr<Condition> Clone() const override { return CloneAs<ExcludesColorCondition>(); }
};

}  // namespace Maivor::Core::Conditions
