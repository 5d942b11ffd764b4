#pragma once
// Conditions on a card's number.
#include "core/rules/conditions/condition.h"

namespace Maivor::Core::Conditions {

class NumberCondition : public PlainCondition {
  public:
    std::vector<int> Numbers;
    bool IsSatisfyingDontFilter(const Card& card, const Card& mainCard) const override;
    bool IsValid(int tableWidth, int tableHeight, std::span<const int> numbers) const override;
    bool CanPassDontFilter(const CardIcon* icon, const CardColor* color, int number,
                           std::span<const IconColorNumberInfo> combinations) const override;
    std::unique_ptr<Condition> Clone() const override { return CloneAs<NumberCondition>(); }
};

// Names the cards holding the extreme number among the cards that satisfy its parents (the conditions
// sorted before it in its And). The extreme is found when bound and, unless StopOnFirstNumber keeps the
// first one found, found again after every removal.
class ExtremeNumberCondition : public PlainCondition {
  public:
    bool StopOnFirstNumber = false;

    int Priority() const override { return 1; }
    void Init(Table* table, Condition* parentCondition) override;
    void CardRemoved(const Card& card) override;
    bool IsSatisfyingDontFilter(const Card& card, const Card& mainCard) const override;
    bool IsValid(int, int, std::span<const int>) const override { return true; }
    bool CanPassDontFilter(const CardIcon*, const CardColor*, int,
                           std::span<const IconColorNumberInfo>) const override {
        return true;
    }
    int CurrentNumber() const { return _number; }

  protected:
    explicit ExtremeNumberCondition(bool highest) : _highest(highest) {}
    ExtremeNumberCondition(const ExtremeNumberCondition& other)
        : PlainCondition(other), StopOnFirstNumber(other.StopOnFirstNumber), _highest(other._highest) {}

  private:
    void Refresh();
    bool _highest;
    int _number = 0;
};

class HigherNumberCondition : public ExtremeNumberCondition {
  public:
    HigherNumberCondition() : ExtremeNumberCondition(true) {}
    std::unique_ptr<Condition> Clone() const override { return CloneAs<HigherNumberCondition>(); }
};

class LowerNumberCondition : public ExtremeNumberCondition {
  public:
    LowerNumberCondition() : ExtremeNumberCondition(false) {}
    std::unique_ptr<Condition> Clone() const override { return CloneAs<LowerNumberCondition>(); }
};

// Compares the card under test with the card the rule is evaluated for ("my" number); meant to be filtered.
class CompareWithMyNumberCondition : public PlainCondition {
  public:
    bool MyNumberLesser = false;
    bool MyNumberGreater = false;
    bool NumbersEquals = false;

    int Priority() const override { return 1; }
    bool IsSatisfyingDontFilter(const Card& card, const Card& mainCard) const override;
    bool IsValid(int, int, std::span<const int>) const override { return true; }
    bool CanPassDontFilter(const CardIcon*, const CardColor*, int,
                           std::span<const IconColorNumberInfo>) const override {
        return true;
    }
    std::unique_ptr<Condition> Clone() const override { return CloneAs<CompareWithMyNumberCondition>(); }
};

}  // namespace Maivor::Core::Conditions
