#pragma once
// TextTimer: the remaining time as a number: whole seconds from 10 up ("23"), tenths below ("9.4"), so
// the last seconds of a round read more precisely.
#include <memory>

#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"
#include "ui/widgets/timer_base.h"

namespace Engine {
class Text;
}

namespace Maivor::UI {

struct Theme;
struct Place;

class TextTimer : public TimerBase {
  public:
    // From this many seconds up the time shows without decimals.
    static constexpr float WholeSecondsFrom = 10;

    void SetTimeText(Engine::Text* text, Engine::Color color, Engine::Color warningColor);
    void Refresh() override;

    // "0" for 10 and more, "0.0" below, rounded halves away from zero.
    static void FormatTime(float time, char (&out)[16]);

  private:
    Engine::Text* _timeText = nullptr;
    Engine::Color _color;
    Engine::Color _warningColor;
};

// The time in the theme's number style; below its warning time in the theme's danger colour.
std::unique_ptr<Engine::Object> BuildTextTimer(const Theme& theme, const Place& place);

}  // namespace Maivor::UI
