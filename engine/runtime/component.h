#pragma once
// Component: behaviour attached to an Object. Derive from it and override the lifecycle calls you need.
//
// Lifecycle. A component takes part only while its object is in a scene (scene.h); a tree built outside a
// scene is dormant: nothing is called until it is added to one.
//   Awake      once, the first time the component is in a scene with its object active in hierarchy
//              (also when the component itself is disabled)
//   OnEnable   each time it becomes active and enabled (right after Awake the first time)
//   Start      once, at the start of the first frame in which it is active and enabled, before its first
//              Update
//   Update     every frame while active and enabled
//   LateUpdate every frame after the routines have run
//   OnDisable  each time it stops being active and enabled (its own flag, its object or a parent
//              deactivated, or being destroyed); its routines are stopped just before
//   OnDestroy  once, when it is destroyed at the end of the frame, after OnDisable; only if it had awoken
// Awake/OnEnable and OnDisable run at once inside the call that causes them (AddComponent, AddChild,
// SetActive, SetEnabled, SetParent), in tree order: an object's components in the order they were added,
// then its children in sibling order. Destroy() is deferred to the end of the frame.
//
// Routines (routine.h) belong to the component that started them and end when it is disabled or
// destroyed. StartRoutine refuses (logs an error, returns an empty handle) unless the component is
// active and enabled. The waits are available as static members, so a routine reads
// `co_await Seconds(1)` in any component.
//
// Liveness: Lifetime() is alive until the component is destroyed (Destroy() on it or its object, or the
// scene ending); ComponentRef<T> (ref.h) and the owner-bound promise continuations (promise.h) read it.
//
// Subscriptions: Subscribe(event, handler) adds a handler that ends with the component: it is removed
// just before the component's next OnDisable (with its routines) or when it is destroyed, and it is not
// called once the component is being destroyed. Subscribe in OnEnable to hear the event while enabled.
// When the event goes first, the subscription simply lapses.
//
//   void ResultsPopup::OnEnable() { Subscribe(Game::Current()->OnFinished(), [this] { Refresh(); }); }
//
// An exception escaping a lifecycle call is logged as an error and the frame goes on.
#include <utility>
#include <vector>

#include "engine/runtime/event.h"
#include "engine/runtime/lifetime.h"
#include "engine/runtime/routine.h"

namespace Engine {

class Object;
class Scene;

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& GetObject() const { return *_object; }

    // The component's own switch; it takes part only when its object is also active in hierarchy.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, awake in a scene, active in hierarchy and not being destroyed (OnEnable was called).
    bool IsActiveAndEnabled() const { return _enableCalled; }
    bool IsBeingDestroyed() const { return _destroying; }

    // Removes this component at the end of the frame (at once when its object is not in a scene).
    void Destroy();

    LifeWatch Lifetime() const { return _life.Watch(); }

    // Adds handler to event for as long as this component stays enabled (see above). Refused (an empty
    // handle) once the component is being destroyed. The handle may be passed to event.Remove early.
    template <typename... Args, typename F>
    EventHandle Subscribe(Event<Args...>& event, F handler) {
        if (_destroying) return {};
        const EventHandle handle =
            event.Add([owner = Lifetime(), handler = std::move(handler)](Args... args) mutable {
                if (owner.Alive()) handler(std::forward<Args>(args)...);
            });
        _subscriptions.push_back({event.Lifetime(), &event, handle, &RemoveFrom<Args...>});
        return handle;
    }
    // The subscriptions still held (removed at the next disable).
    std::size_t SubscriptionCount() const { return _subscriptions.size(); }

    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    static NextFrameWait NextFrame() { return {}; }
    static EndOfFrameWait EndOfFrame() { return {}; }
    static SecondsWait Seconds(float seconds) { return Engine::Seconds(seconds); }
    static SecondsWait RealSeconds(float seconds) { return Engine::RealSeconds(seconds); }
    template <typename Predicate>
    static auto Until(Predicate&& holds) {
        return Engine::Until(std::forward<Predicate>(holds));
    }

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class Object;
    friend class Scene;

    struct Subscription {
        LifeWatch EventAlive;
        void* Source;
        EventHandle Handle;
        void (*Remove)(void* source, EventHandle handle);
    };
    template <typename... Args>
    static void RemoveFrom(void* source, EventHandle handle) {
        static_cast<Event<Args...>*>(source)->Remove(handle);
    }
    void EndSubscriptions();
    void MarkDestroying();

    // Brings Awake/OnEnable/OnDisable in line with where the component now stands.
    void SyncLifecycle();
    void Disable(Scene& scene);
    // Calls a lifecycle function; an exception is logged, not passed on.
    void Invoke(const char* what, void (Component::*call)());

    Object* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;
    bool _started = false;
    bool _queuedForStart = false;
    bool _destroying = false;
    bool _destroyCalled = false;
    LifeToken _life;
    std::vector<Subscription> _subscriptions;
};

// Component::Subscribe as a free function: Subscribe(*this, event, handler).
template <typename... Args, typename F>
EventHandle Subscribe(Component& owner, Event<Args...>& event, F handler) {
    return owner.Subscribe(event, std::move(handler));
}

}  // namespace Engine
