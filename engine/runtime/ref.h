#pragma once
// Ref<T>: a non-owning handle to a component or object that knows when its target is gone. Get() gives the
// target, or nullptr from the moment it is destroyed (Destroy() on it or on an object above it, or the
// scene ending) — also before the end of the frame frees it, so nothing acts on an element that is
// going away. A ref is cheap to copy and never keeps its target alive.
//
//   ComponentRef<ResultsPopup> popup = &root.AddComponent<ResultsPopup>();
//   ...
//   if (auto* open = popup.Get()) open->Close();
#include <cassert>
#include <type_traits>

#include "engine/runtime/lifetime.h"
#include "engine/runtime/object.h"

namespace Engine {

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(T* target) : _target(target), _watch(target ? target->Lifetime() : LifeWatch{}) {}  // NOLINT
    Ref(T& target) : Ref(&target) {}                                                        // NOLINT
    // A ref to a derived type converts to a ref to its base.
    template <typename U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(other.Get()) {}  // NOLINT

    T* Get() const { return _watch.Alive() ? _target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* target = Get();
        assert(target && "the target of this Ref is gone: check it with Get() first");
        return target;
    }
    T& operator*() const { return *operator->(); }
    void Reset() { *this = Ref(); }

  private:
    T* _target = nullptr;
    LifeWatch _watch;
};

template <typename T>
requires std::is_base_of_v<Component, std::remove_const_t<T>>
using ComponentRef = Ref<T>;
using ObjectRef = Ref<Object>;

}  // namespace Engine
