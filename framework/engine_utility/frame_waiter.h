#pragma once
// FrameWaiter: waits for frames or seconds, given as promises. One FrameWaiter component lives in the
// scene; Instance() is set when it awakes and cleared when it is destroyed. Each wait is a routine on it:
// the routine runs at once; with a counter i from 0, whenever i has reached the count it resolves the
// promise and ends, else it waits one step (a frame, or a time in scaled game time) and counts on.
// So WaitFrames(0) is resolved before it returns and WaitFrame() resolves in the next frame.
//
// A wait that cannot run, or that ends unresolved because the FrameWaiter was disabled or destroyed, is
// rejected (and the first case logged), so that no caller waits forever.
//
// Header-only, in the framework library that links the engine runtime.
#include "engine/runtime/component.h"
#include "engine/runtime/log.h"
#include "engine/runtime/promise.h"
#include "engine/runtime/routine.h"

namespace Denovra::Utility {

class FrameWaiter : public Engine::Component {
  public:
    static FrameWaiter* Instance() { return _instance; }

    static Engine::Promise<> WaitFrame() { return WaitFrames(1); }
    static Engine::Promise<> WaitFrames(int count) { return Begin(count, Step::Frame, 0); }
    static Engine::Promise<> WaitForSeconds(float time) { return Begin(1, Step::Seconds, time); }

  protected:
    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

  private:
    enum class Step { Frame, Seconds };

    // Rejects the wait's promise if the routine's frame goes before it resolved.
    struct RejectUnlessResolved {
        Engine::Promise<> Waited;
        ~RejectUnlessResolved() {
            Waited.Reject("Frame wait stopped: the FrameWaiter was disabled or destroyed");
        }
    };

    static Engine::Promise<> Begin(int count, Step step, float seconds) {
        if (count <= 0) return Engine::Promise<>::Resolved();
        if (!_instance) {
            Engine::Log::Error("Frame wait without a FrameWaiter in the scene");
            return Engine::Promise<>::Rejected(Engine::MakePromiseError("No FrameWaiter in the scene"));
        }
        Engine::Promise<> done;
        const Engine::RoutineHandle wait = _instance->StartRoutine(Wait(done, count, step, seconds));
        if (!wait.IsRunning()) done.Reject("The FrameWaiter is not active");
        return done;
    }

    static Engine::Routine Wait(Engine::Promise<> done, int count, Step step, float seconds) {
        const RejectUnlessResolved guard{done};
        for (int i = 0;; ++i) {
            if (i >= count) {
                done.Resolve();
                co_return;
            }
            if (step == Step::Frame)
                co_await NextFrame();
            else
                co_await Seconds(seconds);
        }
    }

    inline static FrameWaiter* _instance = nullptr;
};

// Continuations: wait after a promise resolves (a value is dropped). A rejection passes on at once.
template <typename T>
Engine::Promise<> ThenWaitFrames(const Engine::Promise<T>& promise, int frames) {
    return promise.Then([frames](const auto&...) { return FrameWaiter::WaitFrames(frames); });
}

template <typename T>
Engine::Promise<> ThenWaitFrame(const Engine::Promise<T>& promise) {
    return ThenWaitFrames(promise, 1);
}

template <typename T>
Engine::Promise<> ThenWaitForSeconds(const Engine::Promise<T>& promise, float time) {
    return promise.Then([time](const auto&...) { return FrameWaiter::WaitForSeconds(time); });
}

}  // namespace Denovra::Utility
