#pragma once
// KitSlider: a horizontal slider over a range, in the kit's look: a pill track, its filled part in the
// accent colour up to the value, and a round handle. A press on the track or a drag sets the value from
// the pointer's x; every change made by the player (or by SetValue with notify) calls the change handler.
// Build one with Slider (kit.h):
//
//   auto& speed = SliderOf(panel.AddChild(Slider(theme, Place::TopRow(200, 80, 40), 0, 10, 1)));
//   speed.SetOnValueChanged([](float value) { ... });
#include <functional>

#include "engine/sdl/selectable.h"

namespace Engine {
class Object;
}

namespace Maivor::UI {

class KitSlider : public Engine::Selectable {
  public:
    using Handler = std::function<void(float)>;

    // fill and handle: the track's filled part and the handle, children of the slider's object.
    KitSlider(float minValue, float maxValue, Engine::Object& fill, Engine::Object& handle);

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    float Value() const { return _value; }
    // The value, clamped to the range.
    void SetValue(float value, bool notify = true);
    void SetOnValueChanged(Handler handler) { _onChanged = std::move(handler); }

    bool WantsDrags() const override { return true; }
    void OnPointerDown(const Engine::PointerEvent& event) override;
    void OnDrag(const Engine::PointerEvent& event) override;

  protected:
    void LateUpdate() override;

  private:
    void SetFromPointer(float x);

    float _min;
    float _max;
    float _value;
    Engine::Object& _fill;
    Engine::Object& _handle;
    Handler _onChanged;
};

}  // namespace Maivor::UI
