/*
 * Each leaf here keeps one category pointer and hands it to the shared base through
 * ReferredCategory(). From that single hook the base answers which assets the condition concerns
 * and whether its configuration is usable, so a leaf adds just its two tests and its Clone. The
 * category is referred to, not owned: a clone points to the same category asset as its source.
 */
#pragma once
// Conditions on the categories of a card's icon, or of its near cards.
#include "core/rules/conditions/condition.h"

namespace Maivor::Core::Conditions {

// Leaves that refer to exactly one category.
class CategoryRefCondition : public Condition {
  public:
    std::vector<const CardIcon*> AffectedIcons() const override { return {}; }
    std::vector<const CardCategory*> AffectedCategories() const override;
    std::vector<const CardColor*> AffectedColors() const override { return {}; }
    // Table size and numbers do not matter; a leaf is valid once its category is set. The tests
    // themselves do not check for null, so this is the place where an unset category shows.
    bool IsValid(int, int, std::span<const int>) const override { return ReferredCategory() != nullptr; }

  protected:
    // Must return the same field that the tests use; otherwise validity and the affected
    // categories would describe another category than the one tested.
    virtual const CardCategory* ReferredCategory() const = 0;
};

class IncludesCategoryCondition : public CategoryRefCondition {
  public:
    const CardCategory* IncludedCategory = nullptr;
    bool IsSatisfyingDontFilter(const Card& card, const Card& mainCard) const override;
    bool CanPassDontFilter(const CardIcon* icon, const CardColor* color, int number,
                           std::span<const IconColorNumberInfo> combinations) const override;
    std::unique_ptr<Condition> Clone() const override { return CloneAs<IncludesCategoryCondition>(); }

  protected:
    const CardCategory* ReferredCategory() const override { return IncludedCategory; }
};

// The excluded category is still reported by AffectedCategories(): the list says what the
// condition refers to, not what it lets through.
class ExcludesCategoryCondition : public CategoryRefCondition {
  public:
    const CardCategory* ExcludedCategory = nullptr;
    bool IsSatisfyingDontFilter(const Card& card, const Card& mainCard) const override;
    bool CanPassDontFilter(const CardIcon* icon, const CardColor* color, int number,
                           std::span<const IconColorNumberInfo> combinations) const override;
    std::unique_ptr<Condition> Clone() const override { return CloneAs<ExcludesCategoryCondition>(); }

  protected:
    const CardCategory* ReferredCategory() const override { return ExcludedCategory; }
};

// The card has the category and so does at least one of its near cards.
class NearWithSameCategoryCondition : public CategoryRefCondition {
  public:
    // Used for both sides of the test, the card's own icon and the near one, so "same" means this
    // configured category and not just any category the two cards share.
    const CardCategory* Category = nullptr;
    bool IsSatisfyingDontFilter(const Card& card, const Card& mainCard) const override;
    bool CanPassDontFilter(const CardIcon* icon, const CardColor* color, int number,
                           std::span<const IconColorNumberInfo> combinations) const override;
    std::unique_ptr<Condition> Clone() const override { return CloneAs<NearWithSameCategoryCondition>(); }

  protected:
    const CardCategory* ReferredCategory() const override { return Category; }
};

// At least one near card has the category, whatever the card's own.
class NearWithSpecificCategoryCondition : public CategoryRefCondition {
  public:
    const CardCategory* NearCategory = nullptr;
    bool IsSatisfyingDontFilter(const Card& card, const Card& mainCard) const override;
    // Needs the combinations, unlike its siblings: the category has to come from some other card,
    // so the candidate's own icon says nothing about it.
    bool CanPassDontFilter(const CardIcon* icon, const CardColor* color, int number,
                           std::span<const IconColorNumberInfo> combinations) const override;
    std::unique_ptr<Condition> Clone() const override { return CloneAs<NearWithSpecificCategoryCondition>(); }

  protected:
    const CardCategory* ReferredCategory() const override { return NearCategory; }
};

}  // namespace Maivor::Core::Conditions
