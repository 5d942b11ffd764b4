/*
 * Builds and samples a keyframed curve. The constructor, and through it the two factories here,
 * adds keys one at a time with AddKey, which keeps _keys sorted with no two equal times. Evaluate
 * relies on that order to find its segment by binary search.
 */
#include "engine/runtime/animation_curve.h"

#include <algorithm>

namespace Engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    const float span = endTime - startTime;
    // Equal times would divide by zero, so the slope becomes 0; AddKey then keeps just the end
    // key. Linear(0, 0.5, 1000, 2) gives 1.5 / 1000 = 0.0015.
    const float slope = span != 0 ? (endValue - startValue) / span : 0;
    return AnimationCurve({{startTime, startValue, 0, slope}, {endTime, endValue, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return AnimationCurve({{startTime, startValue, 0, 0}, {endTime, endValue, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
    const auto at = std::lower_bound(_keys.begin(), _keys.end(), key.Time,
                                     [](const Keyframe& k, float time) { return k.Time < time; });
    if (at != _keys.end() && at->Time == key.Time)
        *at = key;
    else
        _keys.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    if (time <= _keys.front().Time) return _keys.front().Value;
    if (time >= _keys.back().Time) return _keys.back().Value;
    // A finite time that gets here lies strictly between the first and last key, so next has a
    // neighbour before it and is not end(). Distinct key times keep span above zero.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.Time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.Time - a.Time;
    const float s = (time - a.Time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite basis with the tangents scaled to the segment.
    return (2 * s3 - 3 * s2 + 1) * a.Value + (s3 - 2 * s2 + s) * a.OutTangent * span +
           (-2 * s3 + 3 * s2) * b.Value + (s3 - s2) * b.InTangent * span;
}

}  // namespace Engine
