#pragma once
// CountingNumbers: a number that counts from where it stands to a new value, easing out, and is written
// to its texts every frame: the value in the numeric format, then the localised format text (a unit, for
// example) when one is given. How long a count takes depends on how far it goes.
//
//   numbers.SetInstant(120);   // shows 120 at once
//   numbers.CountTo(250);      // counts up to 250 over countingTimeByDifference(130) seconds
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/component.h"

namespace Engine {
class Text;
}

namespace Maivor::UI {

class CountingNumbers : public Engine::Component {
  public:
    // Seconds a count lasts for the absolute difference between its start and its end.
    using DurationCurve = std::function<float(float difference)>;

    struct Settings {
        std::string Format = "0";  // numeric format of the number
        std::string TextAdd;       // localisation format text after the number; empty for none
        DurationCurve CountingTimeByDifference;
        float CurvePower = 3;
        // The texts to write; empty: the text element on the widget's own object.
        std::vector<Engine::Text*> NumberText;
    };

    explicit CountingNumbers(Settings settings);

    // Stops counting and shows v.
    void SetInstant(float value);
    // Stops counting and counts from the current value to target.
    void CountTo(float target);

    float Current() const { return _current; }
    float EndValue() const { return _endValue; }
    bool IsCounting() const { return _counting.IsRunning(); }
    // The text the current value is shown with.
    std::string DisplayText() const;

  protected:
    void Awake() override;

  private:
    void Show();
    void FindOwnText();
    Engine::Routine Count();

    float _curvePower;
    std::string _format;
    std::string _textAdd;
    DurationCurve _countingTimeByDifference;
    std::vector<Engine::Text*> _numberText;
    float _startValue = 0;
    float _endValue = 0;
    float _current = 0;
    Engine::RoutineHandle _counting;
};

}  // namespace Maivor::UI
