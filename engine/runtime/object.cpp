/*
 * Keeps the object tree consistent while it is built, rearranged and destroyed. Parents own their
 * children, and only a root knows its scene, so scene and active state are found by climbing the
 * parent links. A change inside a scene ends in SyncSubtree or SyncLifecycle, which lets the
 * components concerned catch up; a dormant tree only records it. Destroying in a scene marks the
 * subtree and leaves the removal to the scene.
 */
#include "engine/runtime/object.h"

#include <algorithm>
#include <cassert>

#include "engine/runtime/log.h"
#include "engine/runtime/scene.h"

namespace Engine {

std::unique_ptr<Object> Object::Create(std::string name) {
    return std::unique_ptr<Object>(new Object(std::move(name)));
}

Object::~Object() = default;

Scene* Object::GetScene() const {
    const Object* root = this;
    while (root->_parent) root = root->_parent;
    return root->_scene;
}

bool Object::ActiveInHierarchy() const {
    for (const Object* object = this; object; object = object->_parent)
        if (!object->_activeSelf) return false;
    return true;
}

bool Object::IsAncestorOf(const Object& other) const {
    for (const Object* object = other._parent; object; object = object->_parent)
        if (object == this) return true;
    return false;
}

Object& Object::AddChild(std::unique_ptr<Object> child) {
    assert(child && !child->_parent && !child->_scene &&
           "AddChild takes a tree that belongs to no parent or scene");
    // Taken before the pointer is moved into the list, as child is empty afterwards.
    Object& added = *child;
    child->_parent = this;
    _children.push_back(std::move(child));
    if (_destroying) added.MarkDestroying();
    if (GetScene()) added.SyncSubtree();
    return added;
}

void Object::SetParent(Object& parent) {
    if (!_parent) {
        Log::Error("\"" + _name + "\" cannot be moved: it is a root object");
        return;
    }
    // Such a move would close the parent links into a loop, and the climb in GetScene() would
    // never end.
    if (&parent == this || IsAncestorOf(parent)) {
        Log::Error("\"" + _name + "\" cannot be moved below itself");
        return;
    }
    Scene* scene = GetScene();
    if (parent.GetScene() != scene) {
        Log::Error("\"" + _name + "\" cannot be moved into another scene or tree");
        return;
    }
    // Leaves the object at its present place among its siblings, where the move below would put it
    // last.
    if (&parent == _parent) return;
    // From here until the push_back this local pointer is the object's only owner.
    auto self = _parent->TakeChild(*this);
    _parent = &parent;
    parent._children.push_back(std::move(self));
    if (parent._destroying && !_destroying) MarkDestroying();
    if (scene) {
        if (_destroying) scene->RequestDestroy();  // now the top of a destroyed part
        SyncSubtree();
    }
}

std::size_t Object::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [this](const auto& child) { return child.get() == this; });
    return static_cast<std::size_t>(found - siblings.begin());
}

void Object::SetSiblingIndex(std::size_t index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    // The list holds at least this object, so size() - 1 cannot wrap around.
    index = std::min(index, siblings.size() - 1);
    const std::size_t current = SiblingIndex();
    const auto from = siblings.begin() + static_cast<std::ptrdiff_t>(current);
    const auto to = siblings.begin() + static_cast<std::ptrdiff_t>(index);
    // Rotating shifts only the objects between the two places. With A B C D, moving A to index 2
    // gives B C A D, and moving D to index 1 gives A D B C.
    if (current < index)
        std::rotate(from, from + 1, to + 1);
    else if (index < current)
        std::rotate(to, from, from + 1);
}

void Object::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (GetScene()) SyncSubtree();
}

void Object::Destroy() {
    if (_destroying) return;
    Scene* scene = GetScene();
    if (!_parent) {
        Log::Error("\"" + _name + "\" cannot be destroyed: it is a root object");
        return;
    }
    // A dormant tree has no frame end to wait for, so the object is freed here and pointers to it
    // dangle once this returns.
    if (!scene) {
        _parent->TakeChild(*this);  // deletes this
        return;
    }
    MarkDestroying();
    scene->RequestDestroy();
}

void Object::Attach(std::unique_ptr<Component> component) {
    component->_object = this;
    Component& added = *component;
    // Stored before the sync, so a lifecycle call can already find the component on its object.
    // The sync uses the reference because that call may add components and move the list's
    // storage.
    _components.push_back(std::move(component));
    if (_destroying)
        added.MarkDestroying();
    else if (GetScene())
        added.SyncLifecycle();
}

std::unique_ptr<Object> Object::TakeChild(const Object& child) {
    const auto found = std::find_if(_children.begin(), _children.end(),
                                    [&child](const auto& candidate) { return candidate.get() == &child; });
    assert(found != _children.end() && "TakeChild takes one of this object's own children");
    std::unique_ptr<Object> taken = std::move(*found);
    _children.erase(found);
    taken->_parent = nullptr;
    return taken;
}

void Object::RemoveComponent(const Component& component) {
    std::erase_if(_components, [&component](const auto& candidate) { return candidate.get() == &component; });
}

void Object::MarkDestroying() {
    _destroying = true;
    // Watchers see the object as gone at once, although its memory stays until the scene removes
    // it.
    _life.End();
    for (auto& component : _components) component->MarkDestroying();
    for (auto& child : _children) child->MarkDestroying();
}

void Object::CollectComponents(std::vector<Component*>& out) const {
    for (const auto& component : _components) out.push_back(component.get());
    for (const auto& child : _children) child->CollectComponents(out);
}

void Object::SyncSubtree() {
    // A listed component stays valid: live components are only freed at the end of a frame.
    std::vector<Component*> components;
    // Collected up front because lifecycle calls may change the component and child lists, which
    // would break a walk over them.
    CollectComponents(components);
    for (Component* component : components) component->SyncLifecycle();
}

}  // namespace Engine
