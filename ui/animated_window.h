#pragma once
// AnimatedWindow: the base of every screen and popup. It carries the window's show and hide steps:
//   PlayShowAnimation()      clears IsBeingHidden and the press taken (MarkShown) and turns on a TapBlocker
//                            on its object (a popup's); with an Animator (and PageFlipAnimation false) it
//                            resets the "hide" trigger and sets "show"
//   PlayHideAnimation(skip)  sets IsBeingHidden and skip := false. Without an Animator, or for a window
//                            the page flip covers (every screen), it plays the WindowHidden menu sound at
//                            once and returns a resolved promise. Otherwise it resets "show", sets "hide",
//                            plays WindowHidden a frame later (when PlaySound) and resolves the promise
//                            once the window's NewWindowStarter reports ShowNewWindow (checked every frame
//                            from the second frame on). Showing the window again ends that wait: the
//                            promise of an interrupted hide never resolves.
// A button's press acts once, however often it comes (two taps in one frame's input, a scripted press
// while the page flip is still up). Its handler asks first:
//   TakeHidingPress()  for a press that leaves the window (a screen change, an answer, a game started or
//                      ended): the first such press of a showing is taken, every later one is refused, and
//                      so is any press while the window is being hidden. IsBeingHidden alone is not enough:
//                      the hide starts only when the screen manager gets to it (at the end of the frame,
//                      after the page flip in progress), and a screen's object turns off in that same step.
//   TakePopupPress()   for a press that opens a popup over the window and stays: refused while a popup is
//                      on display or waits its turn (the first press's popup is shown only at the end of
//                      its frame) and once the window's hiding press is taken.
// Showing the window again (PlayShowAnimation, MarkShown) lets the next hiding press through.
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
    // Whether a press that hides the window was taken in this showing (TakeHidingPress): the window is on
    // its way out, though its hide may not have begun.
    bool HidingPressTaken() const { return _hidingPressTaken; }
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
    // True when the popup this press asks for will be the only one: none is on display or queued, and
    // the window is not on its way out; false, and nothing to do, otherwise. The popup asked for holds
    // the press: until it has been answered, the button's next press is refused.
    bool TakePopupPress() const;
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
