#pragma once
// A pointer to a configuration asset of any type, kept with the class its family is stored as, so that it is
// only ever read back as a member of that family.
#include <concepts>
#include <type_traits>

#include "core/rules/conditions/card_filter.h"
#include "core/rules/conditions/condition.h"

namespace Maivor::Core {

// The class an asset type is stored and referenced as: the type itself, or the base of a family whose
// members are told apart by their own class (conditions, card filters).
template <typename T>
struct AssetFamilyOf {
    using Type = T;
};
template <std::derived_from<Conditions::Condition> T>
struct AssetFamilyOf<T> {
    using Type = Conditions::Condition;
};
template <std::derived_from<Conditions::CardFilter> T>
struct AssetFamilyOf<T> {
    using Type = Conditions::CardFilter;
};
template <typename T>
using AssetFamily = typename AssetFamilyOf<std::remove_cv_t<T>>::Type;

// A family's identity: the address of one tag object per family class, compared at no cost.
struct AssetFamilyTag {};
template <typename Family>
inline constexpr AssetFamilyTag AssetFamilyTagOf{};
using AssetFamilyId = const AssetFamilyTag*;
template <typename T>
inline constexpr AssetFamilyId AssetFamilyIdOf = &AssetFamilyTagOf<AssetFamily<T>>;

class AssetPointer {
  public:
    AssetPointer() = default;
    template <typename T>
    explicit AssetPointer(T* object)
        : _family(AssetFamilyIdOf<T>), _object(static_cast<AssetFamily<T>*>(object)) {}

    explicit operator bool() const { return _object != nullptr; }
    // The family it points into; nullptr when empty.
    AssetFamilyId Family() const { return _family; }

    // The asset as a T: nullptr when empty, of another family, or (within a family) of another class.
    template <typename T>
    T* As() const {
        using Stored = AssetFamily<T>;
        if (!_object || _family != AssetFamilyIdOf<Stored>) return nullptr;
        auto* member = static_cast<Stored*>(_object);
        if constexpr (std::is_same_v<Stored, std::remove_cv_t<T>>)
            return member;
        else
            return dynamic_cast<T*>(member);
    }

  private:
    AssetFamilyId _family = nullptr;
    void* _object = nullptr;  // a Stored*, where Stored is the family's class
};

}  // namespace Maivor::Core
