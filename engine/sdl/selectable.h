#pragma once
// Selectable: the base of the elements that take presses (button, toggle, text input). It is
// interactable when its own switch is on and no canvas group above it turns interaction off, and it tints
// its target graphic (the graphic on its object unless set) while pressed or not interactable: its own
// switch at once, a canvas group above it when the canvas next lays out (before it draws that frame).
#include "engine/runtime/component.h"
#include "engine/sdl/graphic.h"
#include "engine/sdl/pointer_handler.h"

namespace Engine {

class Selectable : public Component, public PointerHandler {
  public:
    static constexpr Color PressedTint{200, 200, 200, 255};
    static constexpr Color DisabledTint{200, 200, 200, 128};

    Selectable();
    ~Selectable() override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Interactable, active and enabled, and allowed by the canvas groups above.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }

    bool WantsClicks() const override { return true; }

    // The canvas tells it, as it lays out, whether the canvas groups above let it act; a group that does
    // not greys it.
    void SetGroupsAllowInteraction(bool allow) {
        if (allow == _groupsAllow) return;
        _groupsAllow = allow;
        RefreshLook();
    }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;

  protected:
    void OnEnable() override { RefreshLook(); }
    void OnDisable() override;
    void RefreshLook();

  private:
    Graphic* _targetGraphic = nullptr;
    bool _interactable = true;
    bool _pressed = false;
    bool _groupsAllow = true;
};

}  // namespace Engine
