/*
 * Runs a window's show and hide through animator triggers and guards its buttons against repeated
 * presses. Two flags carry the state: one is set by a taken press, the other when the hide begins,
 * and MarkShown clears both. A hide hands its caller a promise that a routine resolves later;
 * _hideWait holds that routine so that a new show or hide can stop it.
 */
#include "ui/animated_window.h"

#include "engine/runtime/object.h"
#include "engine/sdl/animator.h"
#include "engine/sdl/tap_blocker.h"
#include "ui/common/sound_controller.h"
#include "ui/new_window_starter.h"
#include "ui/screen_manager.h"

namespace Maivor::UI {
namespace {

// Searches depth first, the object itself before its children, and returns the first starter found
// or nullptr.
NewWindowStarter* FindStarterBelow(const Engine::Object& object) {
    if (auto* starter = object.GetComponent<NewWindowStarter>()) return starter;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (auto* starter = FindStarterBelow(object.Child(i))) return starter;
    return nullptr;
}

void PlayWindowHidden() {
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::WindowHidden);
}

}  // namespace

Engine::Animator* AnimatedWindow::WindowAnimator() const {
    return GetObject().GetComponent<Engine::Animator>();
}

NewWindowStarter* AnimatedWindow::FindStarter() const {
    return FindStarterBelow(GetObject());
}

bool AnimatedWindow::TakeHidingPress() {
    if (_hidingPressTaken || _isBeingHidden) return false;
    _hidingPressTaken = true;
    return true;
}

// Takes nothing itself: the popup, once queued or shown, is what refuses the next press.
bool AnimatedWindow::TakePopupPress() const {
    if (_hidingPressTaken || _isBeingHidden) return false;
    return ScreenManager::CurrentPopup() == nullptr && ScreenManager::QueuedPopupCount() == 0;
}

void AnimatedWindow::MarkShown() {
    _isBeingHidden = false;
    _hidingPressTaken = false;
}

void AnimatedWindow::PlayShowAnimation() {
    MarkShown();
    // Stopped before the triggers change, so a hide cut short cannot report its end while the
    // window is showing again.
    _hideWait.Stop();
    // A window that animates itself blocks taps from now on, while its show has not yet made it visible.
    if (auto* blocker = GetObject().GetComponent<Engine::TapBlocker>()) blocker->SetEnabled(true);
    Engine::Animator* animator = WindowAnimator();
    if (!animator || PageFlipAnimation()) return;
    // Clears a hide trigger that has not been used yet, so it cannot fire after the show.
    animator->ResetTrigger(HideTrigger);
    animator->SetTrigger(ShowTrigger);
}

Engine::Promise<void> AnimatedWindow::PlayHideAnimation(bool& skipNextScreenAnimation) {
    _isBeingHidden = true;
    skipNextScreenAnimation = false;
    Engine::Animator* animator = WindowAnimator();
    // An inactive or disabled window also ends its hide here, so the caller is not left waiting on
    // an animation.
    if (!animator || PageFlipAnimation() || !IsActiveAndEnabled()) {
        PlayWindowHidden();
        return Engine::Promise<void>::Resolved();
    }
    animator->ResetTrigger(ShowTrigger);
    animator->SetTrigger(HideTrigger);
    Engine::Promise<void> done;
    _hideWait.Stop();
    _hideWait = StartRoutine(WaitForHideEnd(done));
    // The handle is dropped, so stopping _hideWait does not stop the sound.
    if (PlaySound()) (void)StartRoutine(PlayHideSoundLater());
    return done;
}

// Takes the promise by value, so it lives on in the coroutine after PlayHideAnimation has
// returned.
Engine::Routine AnimatedWindow::WaitForHideEnd(Engine::Promise<void> done) {
    co_await NextFrame();
    co_await NextFrame();
    NewWindowStarter* starter = FindStarter();
    // A window with an animator always carries a starter; without one the hide ends here.
    if (starter) co_await Until([starter] { return starter->ShowNewWindow; });
    done.Resolve();
}

Engine::Routine AnimatedWindow::PlayHideSoundLater() {
    // With HideSoundDelay at 0 the sound waits one frame.
    if (HideSoundDelay > 0)
        co_await Seconds(HideSoundDelay);
    else
        co_await NextFrame();
    PlayWindowHidden();
}

}  // namespace Maivor::UI
