#pragma once
// Animation: clips are tweens declared in code, played by an Animator that moves between named states on
// named triggers.
//
//   AnimationClip hide("hide", 0.25f);
//   hide.Tween(0, 0.25f, 1, 0, [&group](float a) { group.SetAlpha(a); })     // the animated field _alpha
//       .Event(0.25f, [&starter] { starter.ShowNewWindow = true; });         // an animation event
//   auto& animator = window.AddComponent<Animator>();
//   animator.AddState(std::move(idle)); animator.AddState(std::move(show));
//   animator.AddState(std::move(hide)); animator.AddTransition("show", "show");     // from any state
//   animator.AddTransition("hide", "hide");
//   animator.SetTrigger("hide");
//
// A trigger stays set until a transition uses it or ResetTrigger clears it. Each Update the animator
// takes the first set trigger (in the order they were set) that has a transition from the current state
// (or from any state), enters that state at time 0, and then advances the clip by the frame's time
// (scaled, or unscaled with SetUnscaledTime). Entering a state samples its clip at 0 and fires its events
// at 0; events fire once each time the clip's time passes them. A clip that ends holds its last values,
// loops, or goes on to its Next state. An event that changes the state (Play) ends the step there: the
// new state's clip starts at time 0 and the rest of the frame's time is not spent on it.
//
// Tracks: Tween animates a float, TweenColor a colour (per channel), TweenVector a 2-D vector, each
// eased; Curve drives a float by an AnimationCurve over the clip's time from its start.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/animation_curve.h"
#include "engine/runtime/component.h"
#include "engine/sdl/geometry.h"

namespace Engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };

float ApplyEase(Ease ease, float t);

class AnimationClip {
  public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop = false)
        : _name(std::move(name)), _length(length), _loop(loop) {}

    // Animates a field from `from` to `to` over [start, start + duration]; before start it holds `from`,
    // after the end `to`.
    AnimationClip& Tween(float start, float duration, float from, float to, std::function<void(float)> apply,
                         Ease ease = Ease::Linear);
    AnimationClip& TweenColor(float start, float duration, Color from, Color to,
                              std::function<void(Color)> apply, Ease ease = Ease::Linear);
    AnimationClip& TweenVector(float start, float duration, Vector2 from, Vector2 to,
                               std::function<void(Vector2)> apply, Ease ease = Ease::Linear);
    // apply(curve.Evaluate(time - start)) from start on, over the curve's keys (before start: its value
    // at 0).
    AnimationClip& Curve(float start, AnimationCurve curve, std::function<void(float)> apply);
    AnimationClip& Event(float time, std::function<void()> call);
    // The state to go on to when the clip ends (not for looping clips).
    AnimationClip& Then(std::string next) {
        _next = std::move(next);
        return *this;
    }

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    const std::string& Next() const { return _next; }

    void Sample(float time) const;
    // Fires the events in (from, to]; from < 0 includes events at 0.
    void FireEvents(float from, float to) const;

  private:
    struct TweenTrack {
        float Start, Duration, From, To;
        Ease Curve;
        std::function<void(float)> Apply;
    };
    struct CurveTrack {
        float Start;
        AnimationCurve Shape;
        std::function<void(float)> Apply;
    };
    struct EventMark {
        float Time;
        std::function<void()> Call;
    };
    std::string _name;
    float _length = 0;
    bool _loop = false;
    std::string _next;
    std::vector<TweenTrack> _tweens;
    std::vector<CurveTrack> _curves;
    std::vector<EventMark> _events;
};

class Animator : public Component {
  public:
    // The first state added is the default one, entered when the animator starts.
    AnimationClip& AddState(AnimationClip clip);
    // A transition on trigger into state `to`, from `from` (empty = from any state).
    void AddTransition(std::string trigger, std::string to, std::string from = {});

    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    // Enters a state at once.
    void Play(std::string_view state);
    const std::string& CurrentState() const;
    float StateTime() const { return _time; }
    // The current clip has run to its end (and does not loop).
    bool IsFinished() const;

    void SetUnscaledTime(bool on) { _unscaled = on; }
    // Advances by seconds (what Update does with the frame's delta).
    void Advance(float seconds);

  protected:
    void Start() override;
    void Update() override;

  private:
    struct Transition {
        std::string Trigger, To, From;
    };
    int StateIndex(std::string_view name) const;
    void Enter(int state);
    void TakeTriggers();

    std::deque<AnimationClip> _states;  // a deque: states added from an event leave the others in place
    std::vector<Transition> _transitions;
    std::vector<std::string> _triggers;
    int _current = -1;
    float _time = 0;
    unsigned _entered = 0;  // counts Enter calls: tells a step that an event changed the state
    bool _unscaled = false;
};

}  // namespace Engine
