/*
 * Runs a component's lifecycle calls and releases what it holds. SyncLifecycle compares the
 * component's flags, scene and hierarchy state with the calls already made, and makes the ones
 * that are due. In a scene, Destroy just marks the component and asks the scene to finish the job.
 * Lifecycle calls made here go through Invoke, so an exception does not cut short the caller's
 * remaining steps.
 */
#include "engine/runtime/component.h"

#include <exception>
#include <string>

#include "engine/runtime/log.h"
#include "engine/runtime/object.h"
#include "engine/runtime/scene.h"

namespace Engine {

Component::~Component() {
    EndSubscriptions();
}

void Component::EndSubscriptions() {
    // A handler removed here may be the one running: Event::Remove only marks it while raising.
    auto subscriptions = std::move(_subscriptions);
    // A moved-from vector need not be empty. With the member cleared, the loop walks a local list
    // that nothing called from Remove can change.
    _subscriptions.clear();
    // Source is a bare pointer, so the event's own watch must be asked before it is used.
    for (const Subscription& subscription : subscriptions)
        if (subscription.EventAlive.Alive()) subscription.Remove(subscription.Source, subscription.Handle);
}

void Component::MarkDestroying() {
    _destroying = true;
    // Watchers see the end now, not at deletion; handlers added with Subscribe go quiet at once.
    _life.End();
}

void Component::Invoke(const char* what, void (Component::*call)()) {
    try {
        (this->*call)();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + what + " of \"" + _object->Name() + "\": " + e.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + what + " of \"" + _object->Name() + "\"");
    }
}

void Component::SyncLifecycle() {
    if (_destroying) return;  // a destroyed component is wound down at the end of the frame
    Scene* scene = _object->GetScene();
    if (!scene) return;
    if (!_awoken) {
        if (!_object->ActiveInHierarchy()) return;
        // Set before the call, so a SetEnabled inside Awake cannot run Awake again.
        _awoken = true;
        Invoke("Awake", &Component::Awake);
        if (_destroying) return;
    }
    // Worked out after Awake, so a component that disables itself there gets no OnEnable.
    const bool shouldEnable = _enabled && _object->ActiveInHierarchy();
    if (shouldEnable && !_enableCalled) {
        _enableCalled = true;
        if (!_started) scene->QueueStart(*this);
        Invoke("OnEnable", &Component::OnEnable);
    } else if (!shouldEnable && _enableCalled) {
        Disable(*scene);
    }
}

void Component::Disable(Scene& scene) {
    // Cleared first, so a SetEnabled(false) from within OnDisable finds nothing left to disable.
    _enableCalled = false;
    scene.StopRoutinesOf(*this);
    EndSubscriptions();
    Invoke("OnDisable", &Component::OnDisable);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    SyncLifecycle();
}

void Component::Destroy() {
    if (_destroying) return;
    Scene* scene = _object->GetScene();
    if (!scene) {
        _object->RemoveComponent(*this);  // deletes this
        return;
    }
    MarkDestroying();
    scene->RequestDestroy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Scene* scene = _object ? _object->GetScene() : nullptr;
    if (!scene || !_awoken || !_enabled || _destroying || !_object->ActiveInHierarchy()) {
        Log::Error("Routine not started: a component of \"" + (_object ? _object->Name() : std::string()) +
                   "\" is not active and enabled");
        return {};
    }
    const Routine::Handle frame = routine.Release();
    if (!frame) return {};
    auto state = std::make_shared<Detail::RoutineState>();
    state->Root = frame;
    state->Leaf = frame;
    state->Owner = this;
    // The state is linked and handed to the scene before the first Resume, because the routine's
    // own code can run inside that call.
    frame.promise().State = state.get();
    scene->AddRoutine(state);
    state->Resume();
    return RoutineHandle(std::move(state));
}

void Component::StopAllRoutines() {
    if (Scene* scene = _object ? _object->GetScene() : nullptr) scene->StopRoutinesOf(*this);
}

}  // namespace Engine
