/*
 * Runs started coroutines through a shared RoutineState, whose Root is the frame to destroy and
 * whose Leaf is the frame to resume. Resume enters Leaf, and the awaiters record in the state what
 * to wait for before control comes back. Awaiting another Routine moves Leaf to the child, and the
 * child's end moves it back to the parent.
 */
#include "engine/runtime/routine.h"

#include <cassert>
#include <string>

#include "engine/runtime/clock.h"
#include "engine/runtime/component.h"
#include "engine/runtime/log.h"
#include "engine/runtime/object.h"

namespace Engine {

namespace Detail {

RoutineState::~RoutineState() {
    DestroyFrame();
}

void RoutineState::Resume() {
    assert(Running && !Executing && "a routine resumes only when it is waiting, never from inside itself");
    // Cleared before resuming, because the next co_await writes its own wait during the call.
    Wait = RoutineWait::None;
    Executing = true;
    Leaf.resume();
    Executing = false;
    if (Finished) Running = false;
    if (!Running) DestroyFrame();
}

void RoutineState::Stop() {
    if (!Running) return;
    Running = false;
    // A frame cannot be destroyed while its code runs; Resume does it once control returns.
    if (!Executing) DestroyFrame();
}

void RoutineState::DestroyFrame() {
    // Destroying the started routine destroys the routines it awaits inline: they are locals of its frame.
    if (Root) std::exchange(Root, {}).destroy();
    Leaf = {};
}

void ReportRoutineError(const RoutineState& state, const std::exception_ptr& error) {
    const std::string owner = state.Owner ? state.Owner->GetObject().Name() : std::string("?");
    Log::Error("Routine of \"" + owner + "\" stopped by an error: " + PromiseErrorMessage(error));
}

void WaitForCondition(RoutineState& state, bool (*condition)(void*), void* context) {
    state.Wait = RoutineWait::Condition;
    state.Condition = condition;
    state.ConditionContext = context;
}

}  // namespace Detail

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    auto& promise = finished.promise();
    // A child's error is not logged here: the parent's await_resume rethrows it.
    if (promise.Parent) {
        promise.State->Leaf = promise.Parent;
        return promise.Parent;
    }
    if (promise.Error) Detail::ReportRoutineError(*promise.State, promise.Error);
    promise.State->Finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::InlineAwaiter::await_suspend(Handle parent) noexcept {
    auto& child = Child.promise();
    // The child's own waits write through State, so it is set before control passes to the child.
    child.State = parent.promise().State;
    child.Parent = parent;
    child.State->Leaf = Child;
    return Child;
}

void NextFrameWait::await_suspend(Routine::Handle routine) const noexcept {
    auto& state = *routine.promise().State;
    state.Wait = Detail::RoutineWait::NextFrame;
    state.WaitFrame = Clock::FrameCount();
}

void EndOfFrameWait::await_suspend(Routine::Handle routine) const noexcept {
    routine.promise().State->Wait = Detail::RoutineWait::EndOfFrame;
}

void SecondsWait::await_suspend(Routine::Handle routine) const noexcept {
    auto& state = *routine.promise().State;
    state.Wait = Real ? Detail::RoutineWait::RealTime : Detail::RoutineWait::GameTime;
    // The scene resumes only in a later frame, so even a zero duration waits one frame.
    state.WaitFrame = Clock::FrameCount();
    state.WaitUntil = (Real ? Clock::RealTimeSinceStartup() : Clock::Time()) + Duration;
}

}  // namespace Engine
