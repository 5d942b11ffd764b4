#pragma once
// SceneTreeUtility: searches of the object tree. Every search includes inactive objects and walks depth
// first: an object's own components first, then each child in sibling order.
//
// Header-only, in the framework library that links the engine runtime.
#include <list>
#include <string_view>
#include <vector>

#include "engine/runtime/object.h"

namespace Denovra::Utility {

class SceneTreeUtility {
  public:
    template <typename Sequence>
    static auto ToLinkedList(const Sequence& sequence) {
        using Element = std::decay_t<decltype(*std::begin(sequence))>;
        return std::list<Element>(std::begin(sequence), std::end(sequence));
    }

    template <typename Element, typename Sequence>
    static void AddRange(std::list<Element>& list, const Sequence& sequence) {
        list.insert(list.end(), std::begin(sequence), std::end(sequence));
    }

    template <typename T>
    static std::vector<T*> FindAllComponents(const Engine::Object& parent) {
        std::vector<T*> found;
        Collect<T>(parent, found);
        return found;
    }

    template <typename T>
    static void FindAllComponents(const Engine::Object& parent, std::list<T*>& list) {
        std::vector<T*> own;
        parent.GetComponents(own);
        list.insert(list.end(), own.begin(), own.end());
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) FindAllComponents(parent.Child(i), list);
    }

    // The components of kind T below parent, skipping (not entering) every object, parent included, that
    // carries a Stop component.
    template <typename T, typename Stop>
    static std::vector<T*> FindAllComponents(const Engine::Object& parent) {
        std::vector<T*> found;
        CollectUntil<T, Stop>(parent, found);
        return found;
    }

    template <typename T>
    static T* FindFirstComponent(const Engine::Object& parent) {
        if (T* own = parent.GetComponent<T>()) return own;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i)
            if (T* found = FindFirstComponent<T>(parent.Child(i))) return found;
        return nullptr;
    }

    // The direct child called name if there is one, else the first match depth first among the children.
    static Engine::Object* FindChildRecursive(const Engine::Object& parent, std::string_view name) {
        for (std::size_t i = 0; i < parent.ChildCount(); ++i)
            if (parent.Child(i).Name() == name) return &parent.Child(i);
        for (std::size_t i = 0; i < parent.ChildCount(); ++i)
            if (Engine::Object* found = FindChildRecursive(parent.Child(i), name)) return found;
        return nullptr;
    }

  private:
    template <typename T>
    static void Collect(const Engine::Object& object, std::vector<T*>& found) {
        object.GetComponents(found);
        for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), found);
    }

    template <typename T, typename Stop>
    static void CollectUntil(const Engine::Object& object, std::vector<T*>& found) {
        if (object.GetComponent<Stop>()) return;
        object.GetComponents(found);
        for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectUntil<T, Stop>(object.Child(i), found);
    }
};

}  // namespace Denovra::Utility
