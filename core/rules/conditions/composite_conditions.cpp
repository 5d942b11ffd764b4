/*
 * Combines child conditions and passes binding and tests down the tree. Init has to run before the
 * tests: it orders the children of an And or Or and sets the parent links that some children use
 * to narrow their search. And and Or test each child with the card itself as mainCard, while Not
 * hands the caller's mainCard on. Configured children are merely pointed to; copying a composite
 * clones them and keeps the clones in _owned.
 */
#include "core/rules/conditions/composite_conditions.h"

#include <algorithm>

namespace Maivor::Core::Conditions {
namespace {
// T has to be named by the caller, while Get is deduced as a pointer to member. The call through
// it is still virtual, so nested composites add their whole subtree. Duplicates are kept.
template <typename T, typename Get>
std::vector<const T*> Concatenate(const std::vector<Condition*>& children, Get get) {
    std::vector<const T*> all;
    for (const Condition* child : children) {
        auto part = (child->*get)();
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}
}  // namespace

AndCondition::AndCondition(const AndCondition& other) : Condition(other) {
    // Clone() keeps each child's real type. The children are taken in their current order, which
    // is the sorted one if other was already bound.
    for (const Condition* child : other.Conditions) Adopt(child->Clone());
}

// The new child is neither sorted in nor bound; that takes another Init.
Condition& AndCondition::Adopt(std::unique_ptr<Condition> child) {
    // The raw pointer is taken before the move empties child. Sorting later reorders Conditions
    // but not _owned, so the two must not be matched by index.
    Conditions.push_back(child.get());
    _owned.push_back(std::move(child));
    return *Conditions.back();
}

std::string AndCondition::ToString() const {
    std::string text = Condition::ToString();
    // The asset's own name wins. Without one, children named "Red" and "Corner" give "Red and
    // Corner".
    if (!text.empty()) return text;
    for (std::size_t i = 0; i < Conditions.size(); ++i) {
        if (i > 0) text += " and ";
        text += Conditions[i]->ToString();
    }
    return text;
}

std::vector<const CardIcon*> AndCondition::AffectedIcons() const {
    return Concatenate<CardIcon>(Conditions, &Condition::AffectedIcons);
}
std::vector<const CardCategory*> AndCondition::AffectedCategories() const {
    return Concatenate<CardCategory>(Conditions, &Condition::AffectedCategories);
}
std::vector<const CardColor*> AndCondition::AffectedColors() const {
    return Concatenate<CardColor>(Conditions, &Condition::AffectedColors);
}

// A stable insertion sort: children of equal priority keep their configured order, so every build binds
// alike, and binding a rule to a table (the seed search does it for every seed) allocates nothing.
void AndCondition::SortByPriority() {
    // Priorities 1, 0, 0 for a, b, c become b, a, c after the first pass and b, c, a after the
    // second; the strict comparison stops c from passing b.
    for (std::size_t i = 1; i < Conditions.size(); ++i)
        for (std::size_t j = i; j > 0 && Conditions[j]->Priority() < Conditions[j - 1]->Priority(); --j)
            std::swap(Conditions[j], Conditions[j - 1]);
}

void AndCondition::Init(Table* table, Condition* parentCondition) {
    Condition::Init(table, parentCondition);
    // Has to come before the links are set, as each child's parent is its predecessor in sorted
    // order.
    SortByPriority();
    Condition* previous = nullptr;
    for (Condition* child : Conditions) {
        // Binding in order matters: a child may test its parents during its own Init, as
        // ExtremeNumberCondition does, and they must be bound by then.
        child->Init(table, previous);
        previous = child;
    }
}

void AndCondition::CardRemoved(const Card& card) {
    // Sorted order again, so a child that recomputes its state from its parents finds theirs
    // already up to date.
    for (Condition* child : Conditions) child->CardRemoved(card);
}

bool AndCondition::IsSatisfyingDontFilter(const Card& card, const Card&) const {
    // The card is also passed as mainCard, so a child's filter selects cells around the card under
    // test, not around the caller's mainCard. Without children the result is true.
    for (const Condition* child : Conditions)
        if (!child->IsSatisfying(card, card)) return false;
    return true;
}

bool AndCondition::IsValid(int tableWidth, int tableHeight, std::span<const int> numbers) const {
    return std::all_of(Conditions.begin(), Conditions.end(),
                       [&](const Condition* c) { return c->IsValid(tableWidth, tableHeight, numbers); });
}

bool AndCondition::CanPassDontFilter(const CardIcon* icon, const CardColor* color, int number,
                                     std::span<const IconColorNumberInfo> combinations) const {
    return std::all_of(Conditions.begin(), Conditions.end(), [&](const Condition* c) {
        return c->CanPassWithFilter(icon, color, number, combinations);
    });
}

void OrCondition::Init(Table* table, Condition* parentCondition) {
    Condition::Init(table, parentCondition);
    SortByPriority();
    // With no parent, a child that searches the table considers the cards regardless of its
    // siblings.
    for (Condition* child : Conditions) child->Init(table, nullptr);
}

// Without children the result is false, the opposite of an empty And.
bool OrCondition::IsSatisfyingDontFilter(const Card& card, const Card&) const {
    for (const Condition* child : Conditions)
        if (child->IsSatisfying(card, card)) return true;
    return false;
}

bool OrCondition::CanPassDontFilter(const CardIcon* icon, const CardColor* color, int number,
                                    std::span<const IconColorNumberInfo> combinations) const {
    return std::any_of(Conditions.begin(), Conditions.end(), [&](const Condition* c) {
        return c->CanPassWithFilter(icon, color, number, combinations);
    });
}

NotCondition::NotCondition(const NotCondition& other) : Conditions::Condition(other) {
    // An unset child stays unset in the copy; the other methods here dereference it and need it
    // set.
    if (other.Condition) {
        _owned = other.Condition->Clone();
        Condition = _owned.get();
    }
}

std::vector<const CardIcon*> NotCondition::AffectedIcons() const {
    return Condition->AffectedIcons();
}
std::vector<const CardCategory*> NotCondition::AffectedCategories() const {
    return Condition->AffectedCategories();
}
std::vector<const CardColor*> NotCondition::AffectedColors() const {
    return Condition->AffectedColors();
}

void NotCondition::Init(Table* table, Conditions::Condition* parentCondition) {
    Conditions::Condition::Init(table, parentCondition);
    // The child skips this Not and sees the conditions before it, so its search is not narrowed by
    // its own negation.
    Condition->Init(table, parentCondition);
}

bool NotCondition::IsSatisfyingDontFilter(const Card& card, const Card& mainCard) const {
    // The child's filter is applied first and its whole answer negated: for a child in
    // AllNoneEmpty mode, one empty or failing selected cell makes this true.
    return !Condition->IsSatisfying(card, mainCard);
}

bool NotCondition::IsValid(int tableWidth, int tableHeight, std::span<const int> numbers) const {
    // Not negated: a child that makes no sense on this table makes no sense inside a Not either.
    return Condition->IsValid(tableWidth, tableHeight, numbers);
}

bool NotCondition::CanPassDontFilter(const CardIcon* icon, const CardColor* color, int number,
                                     std::span<const IconColorNumberInfo> combinations) const {
    return !Condition->CanPassWithFilter(icon, color, number, combinations);
}

}  // namespace Maivor::Core::Conditions
