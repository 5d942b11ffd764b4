/*
 * Keeps an on/off state, its checkmark and its change event in step, and coordinates toggles that
 * share a group. Clicks go through SetIsOn, which applies the group's rule, while the group
 * switches the others off through Apply, which skips that rule. Both rest on SetState, which
 * reports whether anything changed. Toggle and group hold raw pointers to each other, and each
 * destructor unlinks its side.
 */
#include "engine/sdl/toggle.h"

#include <algorithm>

#include "engine/runtime/object.h"

namespace Engine {

namespace {

Toggle* FindToggle(Object& object, std::string_view name) {
    // An inactive object hides its whole subtree. Children are searched before the object itself
    // and later ones before earlier ones, so the match is the last in tree order.
    if (!object.ActiveSelf()) return nullptr;
    for (std::size_t i = object.ChildCount(); i-- > 0;)
        if (Toggle* found = FindToggle(object.Child(i), name)) return found;
    std::vector<Toggle*> toggles;
    object.GetComponents(toggles);
    for (auto it = toggles.rbegin(); it != toggles.rend(); ++it)
        if ((*it)->HasHandler(name) && (*it)->IsInteractable()) return *it;
    return nullptr;
}

}  // namespace

Toggle::~Toggle() {
    SetGroup(nullptr);
}

Toggle& Toggle::OnChanged(std::string name, std::function<void(bool)> handler) {
    _handlerNames.push_back(std::move(name));
    _onValueChanged.Add(std::move(handler));
    return *this;
}

bool Toggle::HasHandler(std::string_view name) const {
    return std::find(_handlerNames.begin(), _handlerNames.end(), name) != _handlerNames.end();
}

bool Toggle::Press(Object& root, std::string_view handlerName) {
    Toggle* toggle = FindToggle(root, handlerName);
    if (!toggle) return false;
    toggle->OnPointerClick({});
    return true;
}

void Toggle::SetCheckmark(Object* checkmark) {
    _checkmark = checkmark;
    if (_checkmark) _checkmark->SetActive(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group) std::erase(_group->_toggles, this);
    _group = group;
    if (_group) {
        _group->_toggles.push_back(this);
        // Joining a group while on switches the others off and tells their handlers.
        if (_isOn) _group->TurnOthersOff(*this, true);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (_checkmark) _checkmark->SetActive(_isOn);
}

bool Toggle::SetState(bool on) {
    if (_isOn == on) return false;
    _isOn = on;
    if (_checkmark) _checkmark->SetActive(on);
    return true;
}

void Toggle::Apply(bool on, bool notify) {
    if (SetState(on) && notify) _onValueChanged.Raise(on);
}

void Toggle::SetIsOn(bool on, bool notify) {
    // The group's active toggle refuses to go off when all-off is not allowed, so clicking it
    // again changes nothing.
    if (_group && !on && _isOn && !_group->_allowSwitchOff && _group->ActiveToggle() == this) return;
    const bool changed = SetState(on);
    // The others of the group are off before this one's change is told, so a handler that asks the group
    // for its active toggle finds this one.
    if (on && _group) _group->TurnOthersOff(*this, notify);
    if (changed && notify) _onValueChanged.Raise(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

ToggleGroup::~ToggleGroup() {
    // Otherwise a toggle that outlives the group would try to erase itself from a destroyed list
    // in SetGroup.
    for (Toggle* toggle : _toggles) toggle->_group = nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* toggle : _toggles)
        if (toggle->IsOn()) return toggle;
    return nullptr;
}

void ToggleGroup::TurnOthersOff(Toggle& on, bool notify) {
    for (Toggle* toggle : _toggles)
        if (toggle != &on) toggle->Apply(false, notify);
}

}  // namespace Engine
