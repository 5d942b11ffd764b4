#pragma once
// Object: a node of the scene tree with a name, an active flag, components and ordered children. Sibling
// order is drawing order: the last child is drawn last, in front.
//
// An object tree is built outside a scene (Object::Create, AddChild, AddComponent) and stays dormant until
// it is added below a scene's root; from then on its components get their lifecycle calls (component.h).
//
// Structural changes are safe at any time, also while the frame loop runs:
// - AddChild / AddComponent / SetActive / SetEnabled / SetParent take effect at once, including the
//   Awake/OnEnable/OnDisable they cause. The frame loop fixes the list of components for each phase when
//   the phase begins, so a component added or enabled during Update is started and updated from the next
//   frame on, and one disabled or destroyed before its turn is skipped. Moving objects around (SetParent,
//   MoveToFront) never makes a component update twice or miss its turn in that frame.
// - Destroy marks the object and everything below it: from then on they get no Update, LateUpdate,
//   routine resumption or OnEnable/OnDisable; OnDisable/OnDestroy and the removal happen at the end of
//   the frame (of the next frame when called between frames). Pointers to destroyed objects stay valid
//   until then. Anything added below a destroyed object is destroyed with it.
// - A live object stays in its scene: SetParent moves it only within the same scene (or within one dormant
//   tree), so nothing that the frame loop has listed is freed under it.
//
// Templates: a window or widget template is a function that builds a fresh dormant tree (see
// object_template.h); there is no cloning of live objects.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/component.h"

namespace Engine {

class Scene;

class Object {
  public:
    static std::unique_ptr<Object> Create(std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    Object* Parent() const { return _parent; }
    // The scene this object is in, or nullptr while dormant.
    Scene* GetScene() const;

    std::size_t ChildCount() const { return _children.size(); }
    Object& Child(std::size_t index) const { return *_children.at(index); }
    // Appends child last (in front); it goes live when this object is live.
    Object& AddChild(std::unique_ptr<Object> child);
    Object& AddChild(std::string name) { return AddChild(Create(std::move(name))); }
    // Moves this object under parent, last (no change when parent already is its parent). Refused (logged)
    // for a root, for a move below itself and for a move between a scene and a dormant tree or between two
    // scenes.
    void SetParent(Object& parent);
    bool IsAncestorOf(const Object& other) const;

    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);  // clamped to the last place
    void MoveToFront() { SetSiblingIndex(SiblingCount() - 1); }
    void MoveToBack() { SetSiblingIndex(0); }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : _components)
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        return nullptr;
    }
    // Appends every component of kind T on this object, in the order they were added.
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : _components)
            if (auto* found = dynamic_cast<T*>(component.get())) out.push_back(found);
    }
    std::size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(std::size_t index) const { return *_components.at(index); }

    bool ActiveSelf() const { return _activeSelf; }
    // This object and all its parents are active.
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Destroys this object and its subtree at the end of the frame. Outside a scene a child is removed at
    // once; a dormant root belongs to whoever holds it and cannot destroy itself (logged).
    void Destroy();
    bool IsBeingDestroyed() const { return _destroying; }
    // Alive until this object is destroyed (ObjectRef in ref.h reads it).
    LifeWatch Lifetime() const { return _life.Watch(); }

  private:
    friend class Component;
    friend class Scene;

    explicit Object(std::string name) : _name(std::move(name)) {}

    void Attach(std::unique_ptr<Component> component);
    std::size_t SiblingCount() const { return _parent ? _parent->_children.size() : 1; }
    std::unique_ptr<Object> TakeChild(const Object& child);
    void RemoveComponent(const Component& component);
    void MarkDestroying();
    // Every component of this subtree in tree order.
    void CollectComponents(std::vector<Component*>& out) const;
    void SyncSubtree();

    std::string _name;
    Object* _parent = nullptr;
    Scene* _scene = nullptr;  // set on a scene's root only
    bool _activeSelf = true;
    bool _destroying = false;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<Object>> _children;
    LifeToken _life;
};

}  // namespace Engine
