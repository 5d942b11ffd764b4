#pragma once
// ProgressBar: a bar filled from the left by Value (0..1).
#include <memory>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class Image;
}

namespace Maivor::UI {

struct Theme;

class ProgressBar : public Engine::Component {
  public:
    void SetFillImage(Engine::Image* fill) { _fill = fill; }
    void SetValue(float value);

  private:
    Engine::Image* _fill = nullptr;
};

std::unique_ptr<Engine::Object> BuildProgressBar(const Theme& theme, const Engine::Rect& rect);

}  // namespace Maivor::UI
