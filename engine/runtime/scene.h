#pragma once
// Scene: the live object tree and the frame loop. Objects added below Root() are live; the scene owns
// them and destroys them (OnDisable, OnDestroy) when it ends.
//
// One Frame() call, in this order:
//   1. Clock::BeginFrame (with the fixed delta when one is set)
//   2. Start of every component that became active and enabled since the last frame (and of components
//      those Start calls enable)
//   3. Update of every active, enabled, started component, in tree order
//   4. routines: NextFrame, Seconds, RealSeconds, Until, promise and routine waits, in the order the
//      routines were started
//   5. LateUpdate, in tree order
//   6. routines waiting for EndOfFrame
//   7. deferred destroys: OnDisable of the destroyed components, then their OnDestroy, then removal
// Each phase fixes its list when it begins (see object.h for what changes during a phase mean).
// Services: Service<T>() is the scene's one T (the input state of the frame loop, for one), made on first
// use, owned by the scene and destroyed after the object tree, so components may use it until their
// OnDestroy. A component reaches it through GetObject().GetScene().
// Frame() must not be called from inside a frame. Frame() moves the global Clock, so one scene runs the
// frame loop at a time.
#include <memory>
#include <vector>

#include "engine/runtime/object.h"

namespace Engine {

namespace Detail {
// One distinct address per service type.
template <typename T>
inline char ServiceKey = 0;  // not const: each type's key stays a distinct object, never folded
}  // namespace Detail

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The invisible root: long-lived objects and windows go below it.
    Object& Root() const { return *_root; }
    Object& Add(std::unique_ptr<Object> object) { return _root->AddChild(std::move(object)); }

    // 0 (default): each frame measures its delta from the clock; above 0: every frame advances by this much.
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds) { _fixedDeltaTime = seconds; }

    void Frame();
    bool InFrame() const { return _inFrame; }

    // Routines currently running in this scene.
    std::size_t RunningRoutineCount() const;

    // The scene's service of type T (default-constructed on first use; allocates only then).
    template <typename T>
    T& Service() {
        for (const OwnedService& service : _services)
            if (service.Key == &Detail::ServiceKey<T>) return *static_cast<T*>(service.Instance.get());
        auto created = std::make_unique<T>();
        T& made = *created;
        _services.push_back(
            {&Detail::ServiceKey<T>, {created.release(), [](void* p) { delete static_cast<T*>(p); }}});
        return made;
    }

  private:
    friend class Component;
    friend class Object;

    enum class RoutinePhase { Main, EndOfFrame };

    void RunStarts();
    void CollectUpdatable(const Object& object);
    void RunUpdatePhase(const char* what, void (Component::*call)());
    void ResumeRoutines(RoutinePhase phase);
    void ProcessDestroys();
    void CollectMarked(Object& object);
    void TearDownMarked();

    void QueueStart(Component& component);
    void AddRoutine(std::shared_ptr<Detail::RoutineState> routine) {
        _routines.push_back(std::move(routine));
    }
    void StopRoutinesOf(const Component& component);
    void RequestDestroy() { _destroyRequested = true; }

    struct OwnedService {
        const void* Key;
        std::unique_ptr<void, void (*)(void*)> Instance;
    };

    std::vector<OwnedService> _services;
    std::unique_ptr<Object> _root;
    float _fixedDeltaTime = 0;
    bool _inFrame = false;
    bool _destroyRequested = false;
    std::vector<Component*> _startQueue;
    std::vector<Component*> _starting;
    std::vector<Component*> _phaseList;
    std::vector<std::shared_ptr<Detail::RoutineState>> _routines;
    std::vector<Object*> _markedObjects;        // topmost destroyed objects
    std::vector<Component*> _markedComponents;  // every destroyed component, tree order
};

}  // namespace Engine
