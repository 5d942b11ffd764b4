/*
 * Equips a window with the parts its show and hide need and wires them together. The clips drive
 * the alpha of a canvas group on each direct child and, when a part is given, its scale. The end
 * of the hide clip releases the tap blocker and raises the starter's flag.
 */
#include "ui/kit/show_hide_animation.h"

#include <vector>

#include "engine/sdl/animator.h"
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/tap_blocker.h"
#include "ui/animated_window.h"
#include "ui/new_window_starter.h"

namespace Maivor::UI {
namespace {

using Groups = std::vector<Engine::CanvasGroup*>;

void SetAlpha(const Groups& groups, float alpha) {
    for (Engine::CanvasGroup* group : groups) group->SetAlpha(alpha);
}

// The alpha setter keeps its own copy of the group list, because the caller's list is gone by the
// time the clip plays. The groups and the scaled rect are held as plain pointers, so they must
// outlive the animator. The curve shapes only the scale; the fade is given none.
Engine::AnimationClip Clip(std::string name, const WindowAnimation& animation, const Groups& groups,
                           Engine::RectTransform* scaled) {
    Engine::AnimationClip clip(std::move(name), animation.Duration);
    clip.Tween(0, animation.Duration, animation.FromAlpha, animation.ToAlpha,
               [groups](float alpha) { SetAlpha(groups, alpha); });
    if (scaled)
        clip.Tween(
            0, animation.Duration, animation.FromScale, animation.ToScale,
            [scaled](float scale) {
                scaled->Scale = {scale, scale};
            },
            animation.Curve);
    return clip;
}

}  // namespace

void AddShowHideAnimation(Engine::Object& window, const WindowAnimation& show, const WindowAnimation& hide,
                          Engine::Object* scaled) {
    // A group at alpha 0 is not hit, so the fade is on the parts and the blocker on the root stays hit.
    Groups groups;
    // Only children present now get a group; a part added to the window later would not fade with
    // the rest.
    for (std::size_t i = 0; i < window.ChildCount(); ++i)
        groups.push_back(&window.Child(i).AddComponent<Engine::CanvasGroup>());
    SetAlpha(groups, 0);
    auto& blocker = window.AddComponent<Engine::TapBlocker>();
    auto& starter = window.AddComponent<NewWindowStarter>();
    // Without a scaled part both clips only fade.
    Engine::RectTransform* scaledRect = scaled ? &Engine::RectTransform::Of(*scaled) : nullptr;

    auto& animator = window.AddComponent<Engine::Animator>();
    // A window must still open and close while game time is paused or slowed.
    animator.SetUnscaledTime(true);
    Engine::AnimationClip hidden("hidden", 0);
    // A tween of no length from 0 to 0, so entering this state sets every group invisible.
    hidden.Tween(0, 0, 0, 0, [groups](float alpha) { SetAlpha(groups, alpha); });
    animator.AddState(std::move(hidden));
    animator.AddState(Clip(std::string(AnimatedWindow::ShowTrigger), show, groups, scaledRect));
    // The event sits at the clip's full length, so the next window is let in only once the fade is
    // over. The lambda refers to components on the same window as the animator that runs it.
    animator.AddState(Clip(std::string(AnimatedWindow::HideTrigger), hide, groups, scaledRect))
        .Event(hide.Duration, [&starter, &blocker] {
            blocker.SetEnabled(false);
            starter.ShowNewWindow = true;
        });
    // The same string serves as trigger and as state name, so the names must match those given to
    // AddState above.
    animator.AddTransition(std::string(AnimatedWindow::ShowTrigger),
                           std::string(AnimatedWindow::ShowTrigger));
    animator.AddTransition(std::string(AnimatedWindow::HideTrigger),
                           std::string(AnimatedWindow::HideTrigger));
}

}  // namespace Maivor::UI
