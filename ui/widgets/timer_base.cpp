/*
 * Stores the two times and calls Refresh only when a stored value changes.
 */
#include "ui/widgets/timer_base.h"

namespace Maivor::UI {

void TimerBase::SetTime(float time) {
    // Clamped before the comparison, so going from 0.04 to 0.01 redraws nothing.
    if (time < ZeroBelow) time = 0;
    if (time == _time) return;
    _time = time;
    Refresh();
}

void TimerBase::SetMaxTime(float maxTime) {
    if (maxTime == _maxTime) return;
    _maxTime = maxTime;
    Refresh();
}

}  // namespace Maivor::UI
