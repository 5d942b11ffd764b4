#include "engine/runtime/scene.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"

namespace Engine {

namespace {
// Start calls may enable further components whose Start then runs in the same frame; a chain longer than
// this waits for the next frame.
constexpr int MaxStartRounds = 64;
// Likewise for OnDisable/OnDestroy calls that destroy further objects.
constexpr int MaxDestroyRounds = 64;
// Frame deltas are floats summed into a double: a wait for t seconds ends at the frame whose time is
// within this of the target, so that Seconds(0.3) at 0.1 s per frame takes three frames.
constexpr double WaitTolerance = 1e-5;
}  // namespace

Scene::Scene() : _root(Object::Create("Scene")) {
    _root->_scene = this;
}

Scene::~Scene() {
    _root->MarkDestroying();
    _markedComponents.clear();
    _root->CollectComponents(_markedComponents);
    TearDownMarked();
    for (std::size_t i = 0; i < _routines.size(); ++i) _routines[i]->Stop();
    _routines.clear();
    _startQueue.clear();
    _root.reset();
    while (!_services.empty()) _services.pop_back();  // the last made first: later ones may use earlier ones
}

void Scene::Frame() {
    if (_inFrame) {
        Log::Error("A frame cannot start inside a frame");
        return;
    }
    _inFrame = true;
    Clock::BeginFrame(_fixedDeltaTime);
    RunStarts();
    RunUpdatePhase("Update", &Component::Update);
    ResumeRoutines(RoutinePhase::Main);
    RunUpdatePhase("LateUpdate", &Component::LateUpdate);
    ResumeRoutines(RoutinePhase::EndOfFrame);
    ProcessDestroys();
    std::erase_if(_routines, [](const auto& routine) { return !routine->Running; });
    _inFrame = false;
}

std::size_t Scene::RunningRoutineCount() const {
    return static_cast<std::size_t>(std::count_if(_routines.begin(), _routines.end(),
                                                  [](const auto& routine) { return routine->Running; }));
}

void Scene::RunStarts() {
    for (int round = 0; round < MaxStartRounds && !_startQueue.empty(); ++round) {
        std::swap(_startQueue, _starting);
        for (Component* component : _starting) {
            component->_queuedForStart = false;
            if (component->_enableCalled && !component->_started && !component->_destroying) {
                component->_started = true;
                component->Invoke("Start", &Component::Start);
            }
        }
        _starting.clear();
    }
}

void Scene::CollectUpdatable(const Object& object) {
    if (!object._activeSelf || object._destroying) return;
    for (const auto& component : object._components)
        if (component->_enableCalled && component->_started && !component->_destroying)
            _phaseList.push_back(component.get());
    for (const auto& child : object._children) CollectUpdatable(*child);
}

void Scene::RunUpdatePhase(const char* what, void (Component::*call)()) {
    _phaseList.clear();
    CollectUpdatable(*_root);
    for (Component* component : _phaseList)
        if (component->_enableCalled && !component->_destroying) component->Invoke(what, call);
    _phaseList.clear();
}

namespace {
bool ConditionHolds(Detail::RoutineState& routine) {
    try {
        return routine.Condition(routine.ConditionContext);
    } catch (...) {
        Detail::ReportRoutineError(routine, std::current_exception());
        routine.Stop();
        return false;
    }
}
}  // namespace

void Scene::ResumeRoutines(RoutinePhase phase) {
    using Detail::RoutineWait;
    const std::int64_t frame = Clock::FrameCount();
    const double gameTime = Clock::Time();
    const double realTime = Clock::RealTimeSinceStartup();
    // Routines started while this runs are appended and wait for the next pass.
    for (std::size_t i = 0, count = _routines.size(); i < count; ++i) {
        Detail::RoutineState& routine = *_routines[i];
        if (!routine.Running || routine.Owner->_destroying) continue;
        bool due = false;
        if (phase == RoutinePhase::EndOfFrame) {
            due = routine.Wait == RoutineWait::EndOfFrame;
        } else {
            switch (routine.Wait) {
                case RoutineWait::NextFrame:
                    due = frame > routine.WaitFrame;
                    break;
                case RoutineWait::GameTime:
                    due = frame > routine.WaitFrame && gameTime + WaitTolerance >= routine.WaitUntil;
                    break;
                case RoutineWait::RealTime:
                    due = frame > routine.WaitFrame && realTime + WaitTolerance >= routine.WaitUntil;
                    break;
                case RoutineWait::Condition:
                    due = ConditionHolds(routine);
                    break;
                case RoutineWait::EndOfFrame:
                case RoutineWait::None:
                    break;
            }
        }
        if (due) routine.Resume();
    }
}

void Scene::QueueStart(Component& component) {
    if (component._queuedForStart) return;
    component._queuedForStart = true;
    _startQueue.push_back(&component);
}

void Scene::StopRoutinesOf(const Component& component) {
    // Ending a routine runs the destructors of its locals, which may start other routines: walk by index.
    for (std::size_t i = 0; i < _routines.size(); ++i)
        if (_routines[i]->Owner == &component) _routines[i]->Stop();
}

void Scene::CollectMarked(Object& object) {
    if (object._destroying) {
        _markedObjects.push_back(&object);
        object.CollectComponents(_markedComponents);
        return;
    }
    for (const auto& component : object._components)
        if (component->_destroying) _markedComponents.push_back(component.get());
    for (const auto& child : object._children) CollectMarked(*child);
}

void Scene::TearDownMarked() {
    for (Component* component : _markedComponents)
        if (component->_enableCalled) component->Disable(*this);
    for (Component* component : _markedComponents) {
        if (component->_destroyCalled) continue;
        component->_destroyCalled = true;
        if (component->_awoken) component->Invoke("OnDestroy", &Component::OnDestroy);
    }
}

void Scene::ProcessDestroys() {
    for (int round = 0; _destroyRequested && round < MaxDestroyRounds; ++round) {
        _destroyRequested = false;
        _markedObjects.clear();
        _markedComponents.clear();
        CollectMarked(*_root);
        TearDownMarked();
        if (_destroyRequested) continue;  // the calls destroyed more: wind those down before removing
        // The tree may have changed during the calls: list it again, then remove without calling anything.
        _markedObjects.clear();
        _markedComponents.clear();
        CollectMarked(*_root);
        for (Component* component : _markedComponents) {
            if (component->_queuedForStart) std::erase(_startQueue, component);
            if (!component->_object->_destroying) component->_object->RemoveComponent(*component);
        }
        for (Object* object : _markedObjects) object->_parent->TakeChild(*object);
    }
    _markedObjects.clear();
    _markedComponents.clear();
}

}  // namespace Engine
