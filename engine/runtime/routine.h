#pragma once
// Routines: C++20 coroutines owned by a component. A routine is ordinary sequential code that waits with
// co_await:
//
//   Routine Search(bool waitBeforeGenerating) {
//       if (waitBeforeGenerating) co_await Seconds(1);
//       while (!_bestSeedFound) {
//           ... work for one slice ...
//           co_await NextFrame();
//       }
//   }
//   _search.Stop();
//   _search = StartRoutine(Search(true));
//
// Ownership: Component::StartRoutine takes the routine; the scene runs it and the component owns it. It
// runs at once up to its first wait. It ends when its body returns, when RoutineHandle::Stop() is
// called, or when its component is disabled (itself, or its object leaving the hierarchy's active part)
// or destroyed; ending destroys the coroutine frame and with it every local. A routine that stops itself
// (directly, or by disabling or destroying its own component) runs on to its next co_await and ends
// there. Dropping a RoutineHandle does not stop the routine.
//
// Waits (the frame order is in scene.h):
//   co_await NextFrame()       resumes in the routine phase of the next frame
//   co_await Seconds(t)        resumes in the first later frame whose game time (scaled) is >= start + t
//   co_await RealSeconds(t)    the same in real time since start-up (unscaled, read from the clock)
//   co_await EndOfFrame()      resumes in the end-of-frame phase of this frame (of the next one when the
//                              end-of-frame phase has already passed)
//   co_await Until(predicate)  goes on at once when predicate() holds, else checks it in every routine phase
//   co_await promise           goes on at once when settled, else checks it in every routine phase; gives the
//                              value, or throws the rejection's error inside the routine
//   co_await handle            waits until the routine behind a RoutineHandle has ended
//   co_await OtherRoutine()    runs another Routine inline as part of this one (stopped with it); an error
//                              thrown in it is rethrown here
// An exception that leaves a routine's body is logged as an error and ends the routine; it never reaches
// the frame loop. Resuming allocates nothing: a routine allocates its coroutine frame once when created
// and a small state once when started.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "engine/runtime/promise.h"

namespace Engine {

class Component;
class Routine;

namespace Detail {

enum class RoutineWait : std::uint8_t { None, NextFrame, GameTime, RealTime, EndOfFrame, Condition };

// One started routine: the frames it owns and what it waits for. Shared between the scene's list and the
// handles, so a handle stays valid after the routine (or its component) is gone.
struct RoutineState {
    std::coroutine_handle<> Root;  // the started routine; owning until the routine ends
    std::coroutine_handle<> Leaf;  // the innermost routine, the one to resume
    Component* Owner = nullptr;
    RoutineWait Wait = RoutineWait::None;
    std::int64_t WaitFrame = 0;  // frame count when the wait began
    double WaitUntil = 0;
    bool (*Condition)(void*) = nullptr;
    void* ConditionContext = nullptr;
    bool Running = true;
    bool Executing = false;
    bool Finished = false;

    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState();

    void Resume();
    void Stop();
    void DestroyFrame();
};

void ReportRoutineError(const RoutineState& state, const std::exception_ptr& error);
void WaitForCondition(RoutineState& state, bool (*condition)(void*), void* context);

}  // namespace Detail

class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Detail::RoutineState* State = nullptr;
        std::coroutine_handle<> Parent;  // the routine awaiting this one inline, if any
        std::exception_ptr Error;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { Error = std::current_exception(); }
    };

    struct InlineAwaiter {
        Handle Child;
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const {
            if (Child.promise().Error) std::rethrow_exception(Child.promise().Error);
        }
    };

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    InlineAwaiter operator co_await() && noexcept { return {_handle}; }

  private:
    friend class Component;
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle Release() { return std::exchange(_handle, {}); }

    Handle _handle;
};

// A started routine. Empty (never running) when StartRoutine refused to start.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    bool IsRunning() const { return _state && _state->Running; }
    // Ends the routine now (at its next co_await when it is the one running). No effect once ended.
    void Stop() {
        if (_state) _state->Stop();
    }

  private:
    friend class Component;
    friend struct RoutineHandleWait;
    explicit RoutineHandle(std::shared_ptr<Detail::RoutineState> state) : _state(std::move(state)) {}
    std::shared_ptr<Detail::RoutineState> _state;
};

// The waits. They can only be awaited inside a Routine.
struct NextFrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

struct EndOfFrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

struct SecondsWait {
    float Duration;
    bool Real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

template <typename Predicate>
struct UntilWait {
    Predicate Holds;
    bool await_ready() { return static_cast<bool>(Holds()); }
    void await_suspend(Routine::Handle routine) {
        Detail::WaitForCondition(
            *routine.promise().State,
            [](void* self) { return static_cast<bool>(static_cast<UntilWait*>(self)->Holds()); }, this);
    }
    void await_resume() const noexcept {}
};

template <typename T>
struct PromiseWait {
    Promise<T> Awaited;
    bool await_ready() const noexcept { return !Awaited.IsPending(); }
    void await_suspend(Routine::Handle routine) {
        Detail::WaitForCondition(
            *routine.promise().State,
            [](void* self) { return !static_cast<PromiseWait*>(self)->Awaited.IsPending(); }, this);
    }
    decltype(auto) await_resume() const {
        if (Awaited.IsRejected()) std::rethrow_exception(Awaited.Error());
        if constexpr (!std::is_void_v<T>) return T(Awaited.Value());
    }
};

struct RoutineHandleWait {
    RoutineHandle Awaited;
    bool await_ready() const noexcept { return !Awaited.IsRunning(); }
    void await_suspend(Routine::Handle routine) {
        Detail::WaitForCondition(
            *routine.promise().State,
            [](void* self) { return !static_cast<RoutineHandleWait*>(self)->Awaited.IsRunning(); }, this);
    }
    void await_resume() const noexcept {}
};

inline NextFrameWait NextFrame() {
    return {};
}
inline EndOfFrameWait EndOfFrame() {
    return {};
}
inline SecondsWait Seconds(float seconds) {
    return {seconds, false};
}
inline SecondsWait RealSeconds(float seconds) {
    return {seconds, true};
}
template <typename Predicate>
UntilWait<std::decay_t<Predicate>> Until(Predicate&& holds) {
    return {std::forward<Predicate>(holds)};
}

template <typename T>
PromiseWait<T> operator co_await(Promise<T> promise) {
    return {std::move(promise)};
}
inline RoutineHandleWait operator co_await(RoutineHandle handle) {
    return {std::move(handle)};
}

}  // namespace Engine
