/*
 * Adds the kit's press and disabled looks to the engine's button. Pointer events go to the base
 * class first, then set the scale and the box's shade; the faded look is instead polled each frame
 * from the interactable state.
 */
#include "ui/kit/kit_button.h"

#include "engine/runtime/object.h"
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/rect_transform.h"
#include "ui/kit/rounded_box.h"

namespace Maivor::UI {

namespace {
constexpr float DisabledAlpha = 0.45f;
// A pressed button's colour darkens by this much.
constexpr Engine::Color PressedShade{225, 225, 225, 255};
}  // namespace

void KitButton::OnPointerDown(const Engine::PointerEvent& event) {
    Button::OnPointerDown(event);
    SetPressed(IsInteractable());
}

void KitButton::OnPointerUp(const Engine::PointerEvent& event) {
    Button::OnPointerUp(event);
    SetPressed(false);
}

void KitButton::OnDisable() {
    Button::OnDisable();
    // A button disabled in mid-press is put back at full size and in its released colour.
    SetPressed(false);
}

void KitButton::SetPressed(bool pressed) {
    // The colour is saved only on a real change of state: a repeated press would otherwise store
    // the darkened shade as the released one.
    if (_box && pressed != _pressed) {
        if (pressed) {
            _releasedColor = _box->Color();
            _box->SetColor(_releasedColor * PressedShade);
        } else {
            _box->SetColor(_releasedColor);
        }
    }
    _pressed = pressed;
    const float scale = pressed ? _pressedScale : 1;
    Engine::RectTransform::Of(GetObject()).Scale = {scale, scale};
}

void KitButton::LateUpdate() {
    const bool faded = !Interactable();
    if (faded == _fadedLook) return;
    _fadedLook = faded;
    auto* group = GetObject().GetComponent<Engine::CanvasGroup>();
    if (!group) group = &GetObject().AddComponent<Engine::CanvasGroup>();
    group->SetAlpha(faded ? DisabledAlpha : 1);
}

}  // namespace Maivor::UI
