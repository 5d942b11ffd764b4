/*
 * Declares three conditions that judge a card by where it lies: by column, by row, or by an X/Y
 * pair. They share one interface and differ in the list they hold. Place says nothing about what a
 * card shows, so all three CanPassDontFilter overrides return true whatever icon, colour or number
 * is offered.
 */
#pragma once
// Conditions on where a card lies. Configured coordinates are 1-based.
#include "core/rules/conditions/condition.h"

namespace Maivor::Core::Conditions {

class ColumnCondition : public PlainCondition {
  public:
    std::vector<int> Columns;
    bool IsSatisfyingDontFilter(const Card& card, const Card& mainCard) const override;
    bool IsValid(int tableWidth, int tableHeight, std::span<const int> numbers) const override;
    bool CanPassDontFilter(const CardIcon*, const CardColor*, int,
                           std::span<const IconColorNumberInfo>) const override {
        return true;
    }
    // Clones as the concrete type, so Rule::BuildCondition can copy it through a Condition pointer
    // and still keep Columns.
    std::unique_ptr<Condition> Clone() const override { return CloneAs<ColumnCondition>(); }
};

class RowCondition : public PlainCondition {
  public:
    std::vector<int> Rows;
    bool IsSatisfyingDontFilter(const Card& card, const Card& mainCard) const override;
    bool IsValid(int tableWidth, int tableHeight, std::span<const int> numbers) const override;
    bool CanPassDontFilter(const CardIcon*, const CardColor*, int,
                           std::span<const IconColorNumberInfo>) const override {
        return true;
    }
    std::unique_ptr<Condition> Clone() const override { return CloneAs<RowCondition>(); }
};

struct Position {
    int X = 0;
    int Y = 0;
};

class PositionCondition : public PlainCondition {
  public:
    // Pairs are listed whole: (1, 2) and (3, 4) cannot be written as a column list plus a row
    // list, which would also admit (1, 4) and (3, 2).
    std::vector<Position> Positions;
    bool IsSatisfyingDontFilter(const Card& card, const Card& mainCard) const override;
    bool IsValid(int tableWidth, int tableHeight, std::span<const int> numbers) const override;
    bool CanPassDontFilter(const CardIcon*, const CardColor*, int,
                           std::span<const IconColorNumberInfo>) const override {
        return true;
    }
    std::unique_ptr<Condition> Clone() const override { return CloneAs<PositionCondition>(); }
};

}  // namespace Maivor::Core::Conditions
