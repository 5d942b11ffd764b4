#pragma once
// TimerBase: a widget that shows a round's remaining time. Its screen feeds it every frame with Time (the
// seconds left) and MaxTime (the seconds the round started with); the widget redraws only when one of
// them changes, so a standing clock costs nothing. Below its warning time a timer turns to its warning
// colour, so the last seconds read at a glance.
#include "engine/runtime/component.h"
#include "engine/sdl/geometry.h"

namespace Maivor::UI {

class TimerBase : public Engine::Component {
  public:
    // Times below this show as 0, so the last frames of a round never read "0.0" above zero.
    static constexpr float ZeroBelow = 0.05f;

    float Time() const { return _time; }
    // Stores the time (0 below ZeroBelow) and refreshes when the stored value changed.
    void SetTime(float time);
    float MaxTime() const { return _maxTime; }
    void SetMaxTime(float maxTime);

    // At and below this many seconds (and above 0 left in a round) the timer shows its warning look.
    void SetWarningTime(float seconds) { _warningTime = seconds; }
    bool IsWarning() const { return _time <= _warningTime && _maxTime > 0; }

    virtual void Refresh() = 0;

  protected:
    float _time = 0;
    float _maxTime = 0;
    float _warningTime = -1;
};

}  // namespace Maivor::UI
