#pragma once
// Promise<T> and Promise<void>: a result that arrives later, resolved with a value or rejected with an error,
// exactly once. A Promise is a handle: copies share one result.
//
// Continuations run synchronously on the main thread:
// - attached to a pending promise, they run inside the Resolve()/Reject() call that settles it, in the
//   order they were attached;
// - attached to a settled promise, they run before Then()/Catch() returns.
// Nothing is queued for a later frame; a wait for frames or seconds is a promise resolved by a routine.
//
// Then(f): on resolution calls f(value) (f() for Promise<void>). f may return nothing (Promise<void>), a
// value U (Promise<U>) or a Promise<U> that the result follows. A rejection skips f and passes on.
// Catch(f): on rejection calls f(error); f returns nothing (the result is a Promise<void> that resolves once
// the error is handled, or with the source's resolution, its value dropped) or a T / Promise<T> that
// recovers. A resolution passes on untouched.
// An exception thrown by a continuation rejects the promise that continuation produces; none escapes.
//
// Then(owner, f) and Catch(owner, f) tie the continuation to an owner (a component or object, anything
// with Lifetime()): when the source settles after the owner is gone, f does not run and the promise it
// would produce stays pending, so nothing chained after it runs either. For a request whose answer a
// window shows:  Server::Get(...).Then(*this, [this](const Reply& reply) { Show(reply); });
//
// Routines can co_await a promise (routine.h): the awaiting routine gets the value, or the error thrown.
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/runtime/lifetime.h"

namespace Engine {

using PromiseError = std::exception_ptr;

// An error carrying a message (a std::runtime_error).
PromiseError MakePromiseError(std::string_view message);
// The message of an error: what() of a std::exception, otherwise a generic text.
std::string PromiseErrorMessage(const PromiseError& error);

enum class PromiseState { Pending, Resolved, Rejected };

template <typename T = void>
class Promise;

namespace Detail {
template <typename R>
struct PromiseTraits {
    static constexpr bool IsPromise = false;
    using Value = R;
};
template <typename U>
struct PromiseTraits<Promise<U>> {
    static constexpr bool IsPromise = true;
    using Value = U;
};
// What a continuation returning R produces: R itself, or the value of the promise it returns.
template <typename R>
using PromiseValueOf = typename PromiseTraits<R>::Value;
}  // namespace Detail

template <typename T>
class Promise {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct Shared {
        PromiseState State = PromiseState::Pending;
        std::optional<Stored> Value;
        PromiseError Error;
        std::vector<std::function<void(const Shared&)>> Continuations;
    };

  public:
    using ValueType = T;

    Promise() : _shared(std::make_shared<Shared>()) {}

    static Promise Resolved(Stored value) requires(!std::is_void_v<T>) {
        Promise promise;
        promise.Resolve(std::move(value));
        return promise;
    }
    static Promise Resolved() requires std::is_void_v<T> {
        Promise promise;
        promise.Resolve();
        return promise;
    }
    static Promise Rejected(PromiseError error) {
        Promise promise;
        promise.Reject(std::move(error));
        return promise;
    }

    // Each returns false (and changes nothing) when the promise was already settled.
    bool Resolve(Stored value) requires(!std::is_void_v<T>) {
        return Settle(PromiseState::Resolved, std::move(value), nullptr);
    }
    bool Resolve() requires std::is_void_v<T> { return Settle(PromiseState::Resolved, Stored{}, nullptr); }
    bool Reject(PromiseError error) {
        if (!error) error = MakePromiseError("rejected without an error");
        return Settle(PromiseState::Rejected, std::nullopt, std::move(error));
    }
    bool Reject(std::string_view message) { return Reject(MakePromiseError(message)); }

    PromiseState State() const { return _shared->State; }
    bool IsPending() const { return _shared->State == PromiseState::Pending; }
    bool IsResolved() const { return _shared->State == PromiseState::Resolved; }
    bool IsRejected() const { return _shared->State == PromiseState::Rejected; }
    // Only valid once resolved.
    const Stored& Value() const requires(!std::is_void_v<T>) { return *_shared->Value; }
    // Null unless rejected.
    const PromiseError& Error() const { return _shared->Error; }

    template <typename F>
    auto Then(F onResolved) const {
        return ThenWhile(std::nullopt, std::move(onResolved));
    }
    template <typename Owner, typename F>
    requires requires(const Owner& owner) {
        { owner.Lifetime() } -> std::same_as<LifeWatch>;
    }
    auto Then(const Owner& owner, F onResolved) const {
        return ThenWhile(owner.Lifetime(), std::move(onResolved));
    }

    template <typename F>
    auto Catch(F onRejected) const {
        return CatchWhile(std::nullopt, std::move(onRejected));
    }
    template <typename Owner, typename F>
    requires requires(const Owner& owner) {
        { owner.Lifetime() } -> std::same_as<LifeWatch>;
    }
    auto Catch(const Owner& owner, F onRejected) const {
        return CatchWhile(owner.Lifetime(), std::move(onRejected));
    }

  private:
    // owner: when set and no longer alive at settlement, the continuation is dropped and next stays pending.
    template <typename F>
    auto ThenWhile(std::optional<LifeWatch> owner, F onResolved) const {
        using R = decltype(CallWithValue(onResolved, std::declval<const Shared&>()));
        using U = Detail::PromiseValueOf<R>;
        Promise<U> next;
        OnSettled([next, owner = std::move(owner), f = std::move(onResolved)](const Shared& shared) mutable {
            if (owner && !owner->Alive()) return;
            if (shared.State == PromiseState::Rejected) {
                next.Reject(shared.Error);
                return;
            }
            Fulfil<R>(next, [&]() -> R { return CallWithValue(f, shared); });
        });
        return next;
    }

    template <typename F>
    auto CatchWhile(std::optional<LifeWatch> owner, F onRejected) const {
        using R = std::invoke_result_t<F&, const PromiseError&>;
        using U = Detail::PromiseValueOf<R>;
        static_assert(std::is_void_v<U> || std::is_same_v<U, T>,
                      "Catch recovers with the promise's own value type, or with nothing");
        Promise<U> next;
        OnSettled([next, owner = std::move(owner), f = std::move(onRejected)](const Shared& shared) mutable {
            if (owner && !owner->Alive()) return;
            if (shared.State == PromiseState::Resolved) {
                if constexpr (std::is_void_v<U>)
                    next.Resolve();
                else
                    next.Resolve(*shared.Value);
                return;
            }
            Fulfil<R>(next, [&]() -> R { return f(shared.Error); });
        });
        return next;
    }

  public:
    // Settles like the first of promises to settle. No promises: rejected at once.
    static Promise Race(std::vector<Promise> promises) {
        Promise result;
        if (promises.empty()) {
            result.Reject("Race of no promises");
            return result;
        }
        for (const auto& promise : promises) promise.ForwardTo(result);
        return result;
    }

    // Resolves when every promise has resolved (with their values in order, for a value type); rejects with
    // the first rejection. No promises: resolved at once.
    static auto All(std::vector<Promise> promises) {
        using Values = std::conditional_t<std::is_void_v<T>, void, std::vector<Stored>>;
        Promise<Values> result;
        struct Gathered {
            std::vector<std::optional<Stored>> Values;
            std::size_t Remaining;
        };
        auto gathered = std::make_shared<Gathered>(
            Gathered{std::vector<std::optional<Stored>>(promises.size()), promises.size()});
        if (promises.empty()) ResolveAll(result, *gathered);
        for (std::size_t i = 0; i < promises.size(); ++i) {
            promises[i].OnSettled([result, gathered, i](const Shared& shared) mutable {
                if (!result.IsPending()) return;
                if (shared.State == PromiseState::Rejected) {
                    result.Reject(shared.Error);
                    return;
                }
                gathered->Values[i] = *shared.Value;
                if (--gathered->Remaining == 0) ResolveAll(result, *gathered);
            });
        }
        return result;
    }

  private:
    template <typename>
    friend class Promise;

    template <typename F>
    static decltype(auto) CallWithValue(F& f, const Shared& shared) {
        if constexpr (std::is_void_v<T>)
            return f();
        else
            return f(*shared.Value);
    }

    // Settles next with what produce() gives: nothing, a value, or the outcome of a returned promise.
    template <typename R, typename U, typename Produce>
    static void Fulfil(Promise<U>& next, Produce&& produce) {
        try {
            if constexpr (Detail::PromiseTraits<R>::IsPromise) {
                produce().ForwardTo(next);
            } else if constexpr (std::is_void_v<R>) {
                produce();
                next.Resolve();
            } else {
                next.Resolve(produce());
            }
        } catch (...) {
            next.Reject(std::current_exception());
        }
    }

    template <typename Result, typename Gathered>
    static void ResolveAll(Result& result, Gathered& gathered) {
        if constexpr (std::is_void_v<T>) {
            result.Resolve();
        } else {
            std::vector<Stored> values;
            values.reserve(gathered.Values.size());
            for (auto& value : gathered.Values) values.push_back(std::move(*value));
            result.Resolve(std::move(values));
        }
    }

    void ForwardTo(Promise target) const {
        OnSettled([target](const Shared& shared) mutable {
            if (shared.State == PromiseState::Rejected)
                target.Reject(shared.Error);
            else if constexpr (std::is_void_v<T>)
                target.Resolve();
            else
                target.Resolve(*shared.Value);
        });
    }

    // The continuation receives the shared result instead of capturing it, so a pending promise that is
    // dropped frees its continuations instead of keeping itself alive.
    template <typename F>
    void OnSettled(F&& continuation) const {
        if (_shared->State == PromiseState::Pending)
            _shared->Continuations.emplace_back(std::forward<F>(continuation));
        else
            continuation(*_shared);
    }

    bool Settle(PromiseState state, std::optional<Stored> value, PromiseError error) {
        const std::shared_ptr<Shared> shared = _shared;  // a continuation may drop the last other handle
        if (shared->State != PromiseState::Pending) return false;
        shared->State = state;
        shared->Value = std::move(value);
        shared->Error = std::move(error);
        auto continuations = std::move(shared->Continuations);
        shared->Continuations.clear();
        for (auto& continuation : continuations) continuation(*shared);
        return true;
    }

    std::shared_ptr<Shared> _shared;
};

}  // namespace Engine
