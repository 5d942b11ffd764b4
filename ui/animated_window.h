#pragma once
// AnimatedWindow: the base of every screen and popup. It carries the window's show and hide steps:
//   PlayShowAnimation()      clears IsBeingHidden and turns on a TapBlocker on its object (a popup's);
//                            with an Animator (and PageFlipAnimation false) it resets the "hide" trigger
//                            and sets "show"
//   PlayHideAnimation(skip)  sets IsBeingHidden and skip := false. Without an Animator, or for a window
//                            the page flip covers (every screen), it plays the WindowHidden menu sound at
//                            once and returns a resolved promise. Otherwise it resets "show", sets "hide",
//                            plays WindowHidden a frame later (when PlaySound) and resolves the promise
//                            once the window's NewWindowStarter reports ShowNewWindow (checked every frame
//                            from the second frame on). Showing the window again ends that wait: the
//                            promise of an interrupted hide never resolves.
// A button that hides the window asks TakeHidingPress() first, so a double tap acts once: the first
// such press of a showing is taken, every later one is refused, and so is any press while the window is
// being hidden. The press itself is needed beside IsBeingHidden because the hide starts only when the
// screen manager gets to it (after the page flip in progress), frames after the tap.
#include <string_view>

#include "engine/runtime/component.h"
#include "engine/runtime/promise.h"

namespace Engine {
class Animator;
}

namespace Maivor::UI {

class NewWindowStarter;

class AnimatedWindow : public Engine::Component {
  public:
    static constexpr std::string_view ShowTrigger = "show";
    static constexpr std::string_view HideTrigger = "hide";
    static constexpr float HideSoundDelay = 0;

    bool IsBeingHidden() const { return _isBeingHidden; }
    // Screens are covered by the page flip instead of their own animations.
    virtual bool PageFlipAnimation() const { return false; }
    virtual bool PlaySound() const { return true; }

    virtual void PlayShowAnimation();
    virtual Engine::Promise<void> PlayHideAnimation(bool& skipNextScreenAnimation);
    // Shown without its show step (the first screen, or one that follows an effect covering the change):
    // only IsBeingHidden and the press taken are cleared, so its buttons answer again.
    void MarkShown();

  protected:
    // True for the first press of this showing that is to hide the window (it is taken); false, and
    // nothing to do, for every later one and while the window is being hidden. Showing the window again
    // (PlayShowAnimation, MarkShown) lets the next press through.
    bool TakeHidingPress();
    void SetIsBeingHidden(bool hidden) { _isBeingHidden = hidden; }
    // The window's animator (on its object), or nullptr.
    Engine::Animator* WindowAnimator() const;

  private:
    Engine::Routine WaitForHideEnd(Engine::Promise<void> done);
    Engine::Routine PlayHideSoundLater();
    NewWindowStarter* FindStarter() const;

    bool _isBeingHidden = false;
    bool _hidingPressTaken = false;
    Engine::RoutineHandle _hideWait;
};

}  // namespace Maivor::UI
