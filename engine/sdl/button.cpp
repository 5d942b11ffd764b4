/*
 * Finds click handlers by name in an object tree and runs them as a tap would. The search goes
 * backwards through the tree, so its first match is the front-most button, and Press puts that
 * button through the same Click.
 */
#include "engine/sdl/button.h"

#include "engine/runtime/object.h"

namespace Engine {
namespace {

// Children come before the object's own buttons because they are later in tree order. An inactive
// object rules out its whole subtree.
Button* FindIn(Object& object, std::string_view name) {
    if (!object.ActiveSelf()) return nullptr;
    for (std::size_t i = object.ChildCount(); i-- > 0;)
        if (Button* found = FindIn(object.Child(i), name)) return found;
    std::vector<Button*> buttons;
    object.GetComponents(buttons);
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if ((*it)->HasHandler(name) && (*it)->IsInteractable()) return *it;
    return nullptr;
}

}  // namespace

Button& Button::OnClick(std::string name, Handler handler) {
    _handlers.push_back({std::move(name), std::move(handler)});
    return *this;
}

bool Button::HasHandler(std::string_view name) const {
    for (const auto& handler : _handlers)
        if (handler.Name == name) return true;
    return false;
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    // A handler may add handlers or destroy the button's window; run the ones present now.
    const std::size_t count = _handlers.size();
    for (std::size_t i = 0; i < count && i < _handlers.size(); ++i) {
        // Copied because a handler that adds another can make the vector reallocate, which would
        // destroy the function while it runs.
        const Handler call = _handlers[i].Call;
        if (call) call();
    }
    return true;
}

Button* Button::Find(Object& root, std::string_view handlerName) {
    return FindIn(root, handlerName);
}

bool Button::Press(Object& root, std::string_view handlerName) {
    Button* button = Find(root, handlerName);
    return button && button->Click();
}

}  // namespace Engine
