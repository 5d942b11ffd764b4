/*
 * Derives a control's look and its readiness to act from its own switch, the canvas groups above
 * it and whether it is pressed. Changes to these go through RefreshLook, which tints the target
 * graphic. The look uses the groups' answer stored at layout, while IsInteractable asks the groups
 * afresh.
 */
#include "engine/sdl/selectable.h"

#include "engine/runtime/object.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/canvas_group.h"

namespace Engine {

Selectable::Selectable() = default;
Selectable::~Selectable() = default;

void Selectable::SetInteractable(bool on) {
    _interactable = on;
    RefreshLook();
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetObject());
}

Graphic* Selectable::TargetGraphic() const {
    return _targetGraphic ? _targetGraphic : GetObject().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    _pressed = true;
    RefreshLook();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    _pressed = false;
    RefreshLook();
}

void Selectable::OnDisable() {
    // Forgotten here so that an element disabled in mid-press does not look pressed when OnEnable
    // refreshes it.
    _pressed = false;
    RefreshLook();
}

void Selectable::RefreshLook() {
    // Being disabled outranks being pressed, and white takes the tint off again.
    if (Graphic* graphic = TargetGraphic())
        graphic->SetStateTint(!_interactable || !_groupsAllow    ? DisabledTint
                              : _pressed && IsActiveAndEnabled() ? PressedTint
                                                                 : Color::White());
}

}  // namespace Engine
