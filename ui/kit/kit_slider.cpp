/*
 * Converts pointer positions into a value and the stored value back into layout. Presses and drags
 * both go through SetFromPointer into SetValue, which clamps, stores and notifies. LateUpdate then
 * places the fill and the handle from the stored value, so setting a value never touches the
 * layout itself.
 */
#include "ui/kit/kit_slider.h"

#include <algorithm>
#include <cassert>

#include "engine/runtime/object.h"
#include "engine/sdl/rect_transform.h"

namespace Maivor::UI {

KitSlider::KitSlider(float minValue, float maxValue, Engine::Object& fill, Engine::Object& handle)
    : _min(minValue), _max(maxValue), _value(minValue), _fill(fill), _handle(handle) {
    // LateUpdate divides by the range, so it must not be zero.
    assert(maxValue > minValue && "a slider needs a range");
}

void KitSlider::SetValue(float value, bool notify) {
    value = std::clamp(value, _min, _max);
    // A drag held beyond an end keeps clamping to the same value, and the handler is not called
    // again for it.
    if (value == _value) return;
    _value = value;
    if (notify && _onChanged) _onChanged(_value);
}

void KitSlider::OnPointerDown(const Engine::PointerEvent& event) {
    Selectable::OnPointerDown(event);
    SetFromPointer(event.Position.X);
}

void KitSlider::OnDrag(const Engine::PointerEvent& event) {
    SetFromPointer(event.Position.X);
}

void KitSlider::SetFromPointer(float x) {
    if (!IsInteractable()) return;
    const Engine::Rect area = Engine::RectTransform::Of(GetObject()).WorldRect();
    // The handle's centre runs between the track's ends less half a handle, so both ends can be reached.
    const float inset = area.Height / 2;
    // A track 400 by 40 at X 100 has inset 20 and span 360, so a pointer at 300 gives share 0.5.
    // The floor of 1 avoids dividing by zero when the track is no wider than it is high.
    const float span = std::max(area.Width - 2 * inset, 1.0f);
    const float share = std::clamp((x - area.X - inset) / span, 0.0f, 1.0f);
    SetValue(_min + share * (_max - _min));
}

void KitSlider::LateUpdate() {
    const Engine::Vector2 size = Engine::RectTransform::Of(GetObject()).Size();
    const float side = size.Y;
    const float share = (_value - _min) / (_max - _min);
    const float centre = side / 2 + share * std::max(size.X - side, 0.0f);
    auto& fill = Engine::RectTransform::Of(_fill);
    // The delta is relative to the track's width: at 400 by 40 and share 0.5 the centre is 200,
    // the fill ends at 220 and the delta is -180.
    fill.SizeDelta.X = -(size.X - std::max(centre + side / 2, side));
    auto& handle = Engine::RectTransform::Of(_handle);
    handle.AnchoredPosition.X = centre - side / 2;
}

}  // namespace Maivor::UI
