#pragma once
// Toggle: an on/off switch. A tap flips it (in a group: turns it on, and off only when the group allows
// all off). Its checkmark object is shown while it is on. OnValueChanged is raised on every change
// unless the change is made with notify = false.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/event.h"
#include "engine/sdl/selectable.h"

namespace Engine {

class Object;
class ToggleGroup;

class Toggle : public Selectable {
  public:
    ~Toggle() override;
    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on, bool notify = true);
    Event<bool>& OnValueChanged() { return _onValueChanged; }
    // A handler of the change that test scripts and the automatic player find by name.
    Toggle& OnChanged(std::string name, std::function<void(bool)> handler);
    bool HasHandler(std::string_view name) const;
    const std::vector<std::string>& HandlerNames() const { return _handlerNames; }
    // Taps the front-most interactable toggle under root with a handler of that name; false when none.
    static bool Press(Object& root, std::string_view handlerName);

    void SetCheckmark(Object* checkmark);
    ToggleGroup* Group() const { return _group; }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEvent&) override;

  protected:
    void OnEnable() override;

  private:
    friend class ToggleGroup;
    // Sets the state and its checkmark; whether it changed.
    bool SetState(bool on);
    void Apply(bool on, bool notify);

    bool _isOn = false;
    Object* _checkmark = nullptr;
    ToggleGroup* _group = nullptr;
    Event<bool> _onValueChanged;
    std::vector<std::string> _handlerNames;
};

// At most one toggle of a group is on; with AllowSwitchOff off, one always stays on once one was on.
class ToggleGroup : public Component {
  public:
    ~ToggleGroup() override;
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool on) { _allowSwitchOff = on; }
    Toggle* ActiveToggle() const;
    const std::vector<Toggle*>& Toggles() const { return _toggles; }

  private:
    friend class Toggle;
    void TurnOthersOff(Toggle& on, bool notify);

    std::vector<Toggle*> _toggles;
    bool _allowSwitchOff = false;
};

}  // namespace Engine
