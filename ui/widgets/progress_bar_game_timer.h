#pragma once
// ProgressBarGameTimer: the remaining time as the width of a bar. The bar keeps its height; its width runs
// from MinWidth (no time left) to the width it had when the widget was created (the whole round).
#include <memory>

#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"
#include "ui/widgets/timer_base.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Maivor::UI {

struct Theme;
struct Place;

class ProgressBarGameTimer : public TimerBase {
  public:
    void SetTimeImage(Engine::Image* image, float minWidth, Engine::Color color, Engine::Color warningColor);
    float MinWidth() const { return _timeImageMinWidth; }
    float MaxWidth() const { return _timeImageMaxWidth; }
    void Refresh() override;

  private:
    Engine::Image* _timeImage = nullptr;
    Engine::RectTransform* _timeImageTransform = nullptr;
    float _timeImageMinWidth = 0;
    float _timeImageMaxWidth = 0;
    Engine::Color _color;
    Engine::Color _warningColor;
};

// A bar of the given width and height in the theme's accent colour over a faint track, placed at the
// top of its parent; below its warning time in the theme's danger colour.
std::unique_ptr<Engine::Object> BuildProgressBarGameTimer(const Theme& theme, const Place& place);

}  // namespace Maivor::UI
