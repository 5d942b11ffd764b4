#pragma once
// FillTimer: the remaining time as the fill of an image (a ring or a bar): Time / MaxTime.
#include <memory>

#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"
#include "ui/widgets/timer_base.h"

namespace Engine {
class Image;
}

namespace Maivor::UI {

struct Theme;

class FillTimer : public TimerBase {
  public:
    void SetTimeImage(Engine::Image* image) { _timeImage = image; }
    void Refresh() override;

  private:
    Engine::Image* _timeImage = nullptr;
};

// A radial fill over a faint full ring of the same picture.
std::unique_ptr<Engine::Object> BuildFillTimer(const Theme& theme, const Engine::Rect& rect);

}  // namespace Maivor::UI
