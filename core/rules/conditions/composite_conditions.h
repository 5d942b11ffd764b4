#pragma once
// And, Or and Not. A composite refers to its children; a cloned composite owns clones of them.
#include "core/rules/conditions/condition.h"

namespace Maivor::Core::Conditions {

class AndCondition : public Condition {
  public:
    std::vector<Condition*> Conditions;

    AndCondition() = default;
    AndCondition(const AndCondition& other);

    std::string ToString() const override;
    std::vector<const CardIcon*> AffectedIcons() const override;
    std::vector<const CardCategory*> AffectedCategories() const override;
    std::vector<const CardColor*> AffectedColors() const override;
    // Sorts the children by priority; child i gets child i - 1 as its parent.
    void Init(Table* table, Condition* parentCondition) override;
    void CardRemoved(const Card& card) override;
    bool IsSatisfyingDontFilter(const Card& card, const Card& mainCard) const override;
    bool IsValid(int tableWidth, int tableHeight, std::span<const int> numbers) const override;
    bool CanPassDontFilter(const CardIcon* icon, const CardColor* color, int number,
                           std::span<const IconColorNumberInfo> combinations) const override;
    std::unique_ptr<Condition> Clone() const override { return CloneAs<AndCondition>(); }

    // Takes ownership of a child and appends it.
    Condition& Adopt(std::unique_ptr<Condition> child);

  protected:
    void SortByPriority();

  private:
    std::vector<std::unique_ptr<Condition>> _owned;
};

class OrCondition : public AndCondition {
  public:
    // Every child stands alone: none has a parent.
    void Init(Table* table, Condition* parentCondition) override;
    bool IsSatisfyingDontFilter(const Card& card, const Card& mainCard) const override;
    bool CanPassDontFilter(const CardIcon* icon, const CardColor* color, int number,
                           std::span<const IconColorNumberInfo> combinations) const override;
    std::unique_ptr<Condition> Clone() const override { return CloneAs<OrCondition>(); }
};

class NotCondition : public Condition {
  public:
    Conditions::Condition* Condition = nullptr;

    NotCondition() = default;
    NotCondition(const NotCondition& other);

    std::vector<const CardIcon*> AffectedIcons() const override;
    std::vector<const CardCategory*> AffectedCategories() const override;
    std::vector<const CardColor*> AffectedColors() const override;
    // The child gets this condition's own parent.
    void Init(Table* table, Conditions::Condition* parentCondition) override;
    bool IsSatisfyingDontFilter(const Card& card, const Card& mainCard) const override;
    bool IsValid(int tableWidth, int tableHeight, std::span<const int> numbers) const override;
    bool CanPassDontFilter(const CardIcon* icon, const CardColor* color, int number,
                           std::span<const IconColorNumberInfo> combinations) const override;
    std::unique_ptr<Conditions::Condition> Clone() const override { return CloneAs<NotCondition>(); }

  private:
    std::unique_ptr<Conditions::Condition> _owned;
};

}  // namespace Maivor::Core::Conditions
