/*
 * Keeps animation clips as lists of timed tracks and events, and steps an animator through them.
 * Advance drives everything: it enters the first state if none is current, lets TakeTriggers make
 * at most one transition, then moves the clip's time on. For each stretch of time, events fire
 * before the tracks are sampled. Events may call back into the animator, so Enter raises _entered
 * and Advance compares it after firing, leaving the step if the state was entered anew.
 */
#include "engine/sdl/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/sdl/geometry.h"

namespace Engine {

// The input is clamped, but the result may leave 0 to 1: OutBack at 0.5 gives about 1.09 before it
// settles at 1.
float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The halves meet at 0.5, where both give 0.5; at 0.75 the second gives 0.875.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        }
    }
    return t;
}

AnimationClip& AnimationClip::Tween(float start, float duration, float from, float to,
                                    std::function<void(float)> apply, Ease ease) {
    _tweens.push_back({start, duration, from, to, ease, std::move(apply)});
    // Tracks can only lengthen a clip: one declared 0.25 long with a tween from 0.1 lasting 0.3
    // becomes 0.4 long.
    _length = std::max(_length, start + duration);
    return *this;
}

AnimationClip& AnimationClip::TweenColor(float start, float duration, Color from, Color to,
                                         std::function<void(Color)> apply, Ease ease) {
    // The tween runs over the fraction 0 to 1, so the ease shapes the blend as a whole and not
    // each channel apart.
    return Tween(
        start, duration, 0, 1, [from, to, apply = std::move(apply)](float t) { apply(Lerp(from, to, t)); },
        ease);
}

AnimationClip& AnimationClip::TweenVector(float start, float duration, Vector2 from, Vector2 to,
                                          std::function<void(Vector2)> apply, Ease ease) {
    return Tween(
        start, duration, 0, 1, [from, to, apply = std::move(apply)](float t) { apply(Lerp(from, to, t)); },
        ease);
}

AnimationClip& AnimationClip::Curve(float start, AnimationCurve curve, std::function<void(float)> apply) {
    // Read before the curve is moved into its track below. A curve without keys adds no length
    // beyond its start.
    const float duration = curve.Keys().empty() ? 0 : std::max(0.0f, curve.Keys().back().Time);
    _curves.push_back({start, std::move(curve), std::move(apply)});
    _length = std::max(_length, start + duration);
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::function<void()> call) {
    _events.push_back({time, std::move(call)});
    // A stable sort, so events at the same time fire in the order they were added.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const EventMark& a, const EventMark& b) { return a.Time < b.Time; });
    _length = std::max(_length, time);
    return *this;
}

// Applies each track at any time, even outside its own span. When two tweens write the same field,
// the one added later wins, also before its start, where it writes its From value.
void AnimationClip::Sample(float time) const {
    for (const TweenTrack& tween : _tweens) {
        // A tween without duration is a step: From before its start, To from then on. This also
        // avoids dividing by zero.
        const float t =
            tween.Duration > 0 ? (time - tween.Start) / tween.Duration : (time >= tween.Start ? 1.0f : 0.0f);
        if (tween.Apply) tween.Apply(Lerp(tween.From, tween.To, ApplyEase(tween.Curve, t)));
    }
    for (const CurveTrack& track : _curves)
        if (track.Apply) track.Apply(track.Shape.Evaluate(std::max(0.0f, time - track.Start)));
}

// Goes on through the remaining events in the range even when a call has changed the animator's
// state.
void AnimationClip::FireEvents(float from, float to) const {
    for (const EventMark& mark : _events)
        if (mark.Time > from && mark.Time <= to && mark.Call) mark.Call();
}

AnimationClip& Animator::AddState(AnimationClip clip) {
    _states.push_back(std::move(clip));
    return _states.back();
}

void Animator::AddTransition(std::string trigger, std::string to, std::string from) {
    _transitions.push_back({std::move(trigger), std::move(to), std::move(from)});
}

void Animator::SetTrigger(std::string_view trigger) {
    if (!IsTriggerSet(trigger)) _triggers.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
    std::erase_if(_triggers, [trigger](const std::string& set) { return set == trigger; });
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return std::find(_triggers.begin(), _triggers.end(), trigger) != _triggers.end();
}

int Animator::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].Name() == name) return static_cast<int>(i);
    return -1;
}

// Returns a reference, so the case of no state entered yet needs a string that outlives the call.
const std::string& Animator::CurrentState() const {
    static const std::string none;
    return _current >= 0 ? _states[static_cast<std::size_t>(_current)].Name() : none;
}

bool Animator::IsFinished() const {
    if (_current < 0) return true;
    const AnimationClip& clip = _states[static_cast<std::size_t>(_current)];
    return !clip.Loop() && _time >= clip.Length();
}

void Animator::Enter(int state) {
    ++_entered;
    _current = state;
    // State and time are set before the events fire, so an event at 0 that calls Play has the last
    // word.
    _time = 0;
    const AnimationClip& clip = _states[static_cast<std::size_t>(state)];
    clip.Sample(0);
    clip.FireEvents(-1, 0);
}

void Animator::Play(std::string_view state) {
    const int index = StateIndex(state);
    if (index < 0) {
        Log::Error("Animator has no state " + std::string(state));
        return;
    }
    Enter(index);
}

// Does nothing when Play has already entered a state, so an early Play is not overridden by the
// default.
void Animator::Start() {
    if (_current < 0 && !_states.empty()) Enter(0);
}

void Animator::TakeTriggers() {
    for (std::size_t k = 0; k < _triggers.size(); ++k) {
        for (const Transition& transition : _transitions) {
            if (transition.Trigger != _triggers[k]) continue;
            if (!transition.From.empty() && transition.From != CurrentState()) continue;
            const int target = StateIndex(transition.To);
            // A transition to an unknown state is passed over and leaves its trigger set.
            if (target < 0) continue;
            // Erased before Enter, because the events Enter fires may set or reset triggers: the
            // index could go stale, and setting this same trigger again would be ignored while it
            // was still in the list.
            _triggers.erase(_triggers.begin() + static_cast<std::ptrdiff_t>(k));
            Enter(target);
            return;
        }
    }
}

void Animator::Advance(float seconds) {
    // Repeated from Start for an animator that is advanced by hand or got its first state later.
    if (_current < 0 && !_states.empty()) Enter(0);
    TakeTriggers();
    if (_current < 0) return;
    // A clip may end and hand over to its next state more than once within a long step.
    for (int guard = 0; guard < 8 && seconds >= 0; ++guard) {
        const AnimationClip& clip = _states[static_cast<std::size_t>(_current)];
        const float length = clip.Length();
        const float from = _time;
        float to = _time + seconds;
        // The count is compared and not the state index, since an event may play the same state
        // again.
        const unsigned entered = _entered;
        // A looping clip of length 0 must not get in here: subtracting 0 would never bring the
        // time down.
        if (clip.Loop() && length > 0) {
            float start = from, at = from + seconds;
            // With length 1, time 0.9 and a step of 0.3, this fires the events in (0.9, 1], then
            // those from 0 to 0.2, and leaves the time at 0.2.
            for (; at > length; at -= length) {
                clip.FireEvents(start, length);
                if (_entered != entered) return;  // an event changed the state: it starts at 0
                start = -1;                       // the next round fires its events at 0 again
            }
            clip.FireEvents(start, at);
            if (_entered != entered) return;
            _time = at;
            clip.Sample(_time);
            return;
        }
        // Already at the end: the last values are written again on each step, but no event fires
        // twice.
        if (from >= length) {
            clip.Sample(length);
            return;
        }
        const float reached = std::min(to, length);
        clip.FireEvents(from, reached);
        if (_entered != entered) return;
        _time = reached;
        clip.Sample(_time);
        if (to < length || clip.Next().empty()) return;
        const int next = StateIndex(clip.Next());
        if (next < 0) return;
        // The time left over goes to the next clip: at 0.2 of a 0.25 clip, a step of 0.1 leaves
        // 0.05. The guard bounds clips that lead to each other; after eight rounds the rest of the
        // step is dropped.
        seconds = to - length;
        Enter(next);
    }
}

void Animator::Update() {
    Advance(_unscaled ? Clock::UnscaledDeltaTime() : Clock::DeltaTime());
}

}  // namespace Engine
