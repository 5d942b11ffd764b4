#pragma once
// The loading screen's progress bar: Value in [0, 1] is the filled part of its fill image, from the left.
#include "engine/runtime/component.h"
#include "engine/sdl/image.h"

namespace Maivor::Common {

class LoadingProgressBar : public Engine::Component {
  public:
    explicit LoadingProgressBar(Engine::Image* fill) : _fill(fill) { SetValue(0); }

    float Value() const { return _value; }
    void SetValue(float value);

  private:
    Engine::Image* _fill;
    float _value = 0;
};

}  // namespace Maivor::Common
