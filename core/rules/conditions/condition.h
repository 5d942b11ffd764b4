#pragma once
// The condition framework. A condition is a configuration asset; a rule instance owns a deep copy of its
// whole tree (Clone), so state kept per bound table is never shared between rule instances.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/rules/asset.h"
#include "core/rules/card.h"
#include "core/rules/conditions/card_filter.h"
#include "core/rules/icon_records.h"

namespace Maivor::Core::Conditions {

class Condition : public Asset {
  public:
    const CardFilter* Filter = nullptr;

    virtual ~Condition() = default;

    // Asset name without "(Clone)" and "Condition": used in fallback keys and logs.
    virtual std::string ToString() const;
    // Ordering key inside a composite; higher runs later.
    virtual int Priority() const { return 0; }
    virtual std::vector<const CardIcon*> AffectedIcons() const = 0;
    virtual std::vector<const CardCategory*> AffectedCategories() const = 0;
    virtual std::vector<const CardColor*> AffectedColors() const = 0;
    // Binds the condition (and its subtree) to a table.
    virtual void Init(Table* table, Condition* parentCondition);
    // A card was removed from the bound table.
    virtual void CardRemoved(const Card&) {}
    virtual bool IsSatisfyingDontFilter(const Card& card, const Card& mainCard) const = 0;
    virtual bool IsValid(int tableWidth, int tableHeight, std::span<const int> numbers) const = 0;
    virtual bool CanPassDontFilter(const CardIcon* icon, const CardColor* color, int number,
                                   std::span<const IconColorNumberInfo> combinations) const = 0;
    // A deep copy: composites copy their children too. The copy is unbound.
    virtual std::unique_ptr<Condition> Clone() const = 0;

    // card: the card under test; mainCard: the card the whole rule is evaluated for.
    bool IsSatisfying(const Card& card, const Card& mainCard) const;
    // True when every condition up the parent chain is satisfied.
    bool ParentSatisfying(const Card* card, const Card& mainCard) const;
    bool CanPassWithFilter(const CardIcon* icon, const CardColor* color, int number,
                           std::span<const IconColorNumberInfo> combinations) const;

    Table* BoundTable() const { return _table; }
    Condition* ParentCondition() const { return _parent; }

  protected:
    Condition() = default;
    Condition(const Condition& other) : Asset(other), Filter(other.Filter) {}
    Condition& operator=(const Condition&) = delete;

    template <typename Derived>
    std::unique_ptr<Condition> CloneAs() const {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

  private:
    bool IsSatisfyingFiltered(const Card& mainCard) const;

    Table* _table = nullptr;
    Condition* _parent = nullptr;
};

// Leaves that refer to no icon, category or colour.
class PlainCondition : public Condition {
  public:
    std::vector<const CardIcon*> AffectedIcons() const override { return {}; }
    std::vector<const CardCategory*> AffectedCategories() const override { return {}; }
    std::vector<const CardColor*> AffectedColors() const override { return {}; }
};

}  // namespace Maivor::Core::Conditions
