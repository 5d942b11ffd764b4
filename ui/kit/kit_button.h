#pragma once
// KitButton: the engine's Button (named click handlers, Button::Press) with the kit's look: its rounded
// box shrinks a little while pressed and fades while not interactable.
#include "engine/sdl/button.h"
#include "engine/sdl/geometry.h"

namespace Maivor::UI {

class RoundedBox;

class KitButton : public Engine::Button {
  public:
    KitButton(RoundedBox* box, float pressedScale) : _box(box), _pressedScale(pressedScale) {}

    // The rounded box that draws it (none for a button made without one).
    RoundedBox* Box() const { return _box; }

    void OnPointerDown(const Engine::PointerEvent& event) override;
    void OnPointerUp(const Engine::PointerEvent& event) override;

  protected:
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void SetPressed(bool pressed);

    RoundedBox* _box;
    float _pressedScale;
    Engine::Color _releasedColor;
    bool _pressed = false;
    bool _fadedLook = false;
};

}  // namespace Maivor::UI
