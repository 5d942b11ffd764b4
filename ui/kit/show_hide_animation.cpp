#include "ui/kit/show_hide_animation.h"

#include "engine/sdl/animator.h"
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/rect_transform.h"
#include "ui/animated_window.h"
#include "ui/new_window_starter.h"

namespace Maivor::UI {
namespace {

Engine::AnimationClip Clip(std::string name, const WindowAnimation& animation, Engine::CanvasGroup& group,
                           Engine::RectTransform* scaled) {
    Engine::AnimationClip clip(std::move(name), animation.Duration);
    clip.Tween(0, animation.Duration, animation.FromAlpha, animation.ToAlpha,
               [&group](float alpha) { group.SetAlpha(alpha); });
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
    auto& group = window.AddComponent<Engine::CanvasGroup>();
    group.SetAlpha(0);
    auto& starter = window.AddComponent<NewWindowStarter>();
    Engine::RectTransform* scaledRect = scaled ? &Engine::RectTransform::Of(*scaled) : nullptr;

    auto& animator = window.AddComponent<Engine::Animator>();
    animator.SetUnscaledTime(true);
    Engine::AnimationClip hidden("hidden", 0);
    hidden.Tween(0, 0, 0, 0, [&group](float alpha) { group.SetAlpha(alpha); });
    animator.AddState(std::move(hidden));
    animator.AddState(Clip(std::string(AnimatedWindow::ShowTrigger), show, group, scaledRect));
    animator.AddState(Clip(std::string(AnimatedWindow::HideTrigger), hide, group, scaledRect))
        .Event(hide.Duration, [&starter] { starter.ShowNewWindow = true; });
    animator.AddTransition(std::string(AnimatedWindow::ShowTrigger),
                           std::string(AnimatedWindow::ShowTrigger));
    animator.AddTransition(std::string(AnimatedWindow::HideTrigger),
                           std::string(AnimatedWindow::HideTrigger));
}

}  // namespace Maivor::UI
