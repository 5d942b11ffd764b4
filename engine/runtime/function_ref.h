#pragma once
// A non-owning reference to a callable: cheap to pass to a virtual visitor, never allocates.
// The callable must outlive the call it is passed to.
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

template <typename Signature>
class FunctionRef;

template <typename R, typename... Args>
class FunctionRef<R(Args...)> {
  public:
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
    FunctionRef(F&& f)  // NOLINT: implicit by design
        : _object(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          _call([](void* object, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return _call(_object, std::forward<Args>(args)...); }

  private:
    void* _object;
    R (*_call)(void*, Args...);
};

}  // namespace Engine
