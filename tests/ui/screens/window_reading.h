#pragma once
// Reading a window in a test: its texts and components, the way a person looks at the screen.
#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/sdl/text.h"

namespace Maivor::UI::Testing {

// Whether an active text below object shows exactly that.
inline bool Shows(const Engine::Object& object, const std::string& text) {
    if (!object.ActiveInHierarchy()) return false;
    if (auto* element = object.GetComponent<Engine::Text>(); element && element->Content() == text)
        return true;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (Shows(object.Child(i), text)) return true;
    return false;
}

// Every T below object, in tree order.
template <typename T>
void FindAll(const Engine::Object& object, std::vector<T*>& out) {
    object.GetComponents(out);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) FindAll(object.Child(i), out);
}

template <typename T>
T* Find(const Engine::Object& object) {
    std::vector<T*> all;
    FindAll(object, all);
    return all.empty() ? nullptr : all.front();
}

}  // namespace Maivor::UI::Testing
