#pragma once
// AnimationCurve: a float as a function of a float, given by keyframes (time, value and the slopes on
// either side) and joined by cubic Hermite segments. Before the first key it holds the first value,
// after the last the last value; no keys give 0, one key its value. Used for durations that depend on a
// distance (a counting widget's time per difference) and for tween shapes.
//
//   AnimationCurve duration = AnimationCurve::Linear(0, 0.5f, 1000, 2);   // 0.5 s at 0, 2 s from 1000 on
//   float seconds = duration.Evaluate(std::abs(end - start));
#include <initializer_list>
#include <vector>

namespace Engine {

struct Keyframe {
    float Time = 0;
    float Value = 0;
    float InTangent = 0;   // slope (value per time) arriving at the key
    float OutTangent = 0;  // slope leaving it
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time (a later key at the same time replaces the earlier).
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // A straight line from (startTime, startValue) to (endTime, endValue), flat outside.
    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);
    // The same ends, leaving and arriving flat (smooth start and stop).
    static AnimationCurve EaseInOut(float startTime, float startValue, float endTime, float endValue);
    static AnimationCurve Constant(float value) { return AnimationCurve({{0, value, 0, 0}}); }

    void AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return _keys; }

    float Evaluate(float time) const;

  private:
    std::vector<Keyframe> _keys;
};

}  // namespace Engine
