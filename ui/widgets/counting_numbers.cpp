#include "ui/widgets/counting_numbers.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/clock.h"
#include "engine/runtime/object.h"
#include "engine/sdl/text.h"
#include "framework/localization/localization.h"
#include "framework/utility/format.h"

namespace Maivor::UI {

CountingNumbers::CountingNumbers(Settings settings)
    : _curvePower(settings.CurvePower),
      _format(std::move(settings.Format)),
      _textAdd(std::move(settings.TextAdd)),
      _countingTimeByDifference(std::move(settings.CountingTimeByDifference)),
      _numberText(std::move(settings.NumberText)) {}

void CountingNumbers::Awake() {
    FindOwnText();
}

// Without texts given, the number shows in its own object's text. A screen may set the value in its
// own OnEnable, before this component's Awake on the screen's first showing, so Show looks too.
void CountingNumbers::FindOwnText() {
    if (_numberText.empty())
        if (auto* own = GetObject().GetComponent<Engine::Text>()) _numberText.push_back(own);
}

std::string CountingNumbers::DisplayText() const {
    std::string text = Denovra::Utility::Format(_current, _format);
    if (!_textAdd.empty()) text += Denovra::Localization::Localization::GetFormat(_textAdd);
    return text;
}

void CountingNumbers::Show() {
    FindOwnText();
    const std::string text = DisplayText();
    for (auto* element : _numberText) element->SetText(text);
}

void CountingNumbers::SetInstant(float value) {
    _counting.Stop();
    _startValue = _current = _endValue = value;
    Show();
}

void CountingNumbers::CountTo(float target) {
    _counting.Stop();
    _startValue = _endValue = _current;
    Show();
    _endValue = target;
    // A widget that is not on display shows its end value at once: there is nobody to count for.
    if (!IsActiveAndEnabled()) {
        _current = target;
        Show();
        return;
    }
    _counting = StartRoutine(Count());
}

Engine::Routine CountingNumbers::Count() {
    const double noted = Engine::Clock::Time();
    const float duration =
        _countingTimeByDifference ? _countingTimeByDifference(std::abs(_startValue - _endValue)) : 0.0f;
    for (;;) {
        // No duration (or a curve that gives none): the end value in this frame.
        const float t = duration > 0
                            ? std::min(static_cast<float>(Engine::Clock::Time() - noted) / duration, 1.0f)
                            : 1.0f;
        // |t - 1| to the power: the same as |(t - 1)^power| for whole powers, and defined for the others.
        _current =
            t >= 1 ? _endValue
                   : _startValue + (_endValue - _startValue) * (1 - std::pow(std::abs(t - 1), _curvePower));
        Show();
        if (t >= 1) break;
        co_await NextFrame();
    }
}

}  // namespace Maivor::UI
