/*
 * Builds the rule line, a label on a panel, and swaps its text through a chain of animator states.
 * ChangeRule sets off "hide", which runs on into "show"; that state calls OnBeginShow at its first
 * instant and comes to rest in "shown". The text is fetched from GameScreen::RuleText at that
 * moment, so the new rule must be in place before "show" begins.
 */
#include "ui/widgets/rule_display.h"

#include <string>

#include "engine/sdl/animator.h"
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "engine/sdl/widgets.h"
#include "ui/kit/kit.h"
#include "ui/kit/theme.h"
#include "ui/screens/game_screen.h"

namespace Maivor::UI {

namespace {
constexpr float HideLength = 0.2f;
constexpr float ShowLength = 0.35f;
constexpr float ShowRise = 24;  // units the text rises while it fades in
constexpr float FontSize = 54;
constexpr float Padding = 36;
}  // namespace

void RuleDisplay::OnEnable() {
    // Enabling skips the fade out. A hide trigger still pending would fade the fresh text straight
    // out again, so it is cleared first. ShowTrigger serves here as the name of the state to play.
    if (_animator) {
        _animator->ResetTrigger(HideTrigger);
        _animator->Play(ShowTrigger);
    } else {
        OnBeginShow();
    }
}

void RuleDisplay::ChangeRule() {
    if (_animator) _animator->SetTrigger(HideTrigger);
}

void RuleDisplay::OnBeginShow() {
    if (_ruleText) _ruleText->SetText(GameScreen::RuleText());
}

std::unique_ptr<Engine::Object> BuildRuleDisplay(const Theme& theme, const Place& place) {
    auto root = Panel(theme, place, theme.Glass);
    root->SetName("Rule Display");
    auto& line = root->AddChild(
        Label(theme, TextStyle::Body, Place::Fill(Padding, Padding / 2, Padding, Padding / 2)));
    auto& linePlace = Engine::RectTransform::Of(line);
    TextOf(line).SetFontSize(FontSize);
    auto& group = line.AddComponent<Engine::CanvasGroup>();
    auto& text = *line.GetComponent<Engine::Text>();
    auto& animator = root->AddComponent<Engine::Animator>();
    // The clips below hold references to this component, the group and the line's rect, all of
    // which live under root.
    auto& display = root->AddComponent<RuleDisplay>(&text, &animator);
    animator.AddState(Engine::AnimationClip("shown", 0));
    animator.AddState(Engine::AnimationClip("hide", HideLength)
                          .Tween(0, HideLength, 1, 0, [&group](float a) { group.SetAlpha(a); })
                          .Then("show"));
    // The text changes while the fade stands at alpha 0, so the swap itself is not seen.
    animator.AddState(Engine::AnimationClip("show", ShowLength)
                          .Event(0, [&display] { display.OnBeginShow(); })
                          .Tween(0, ShowLength, 0, 1, [&group](float a) { group.SetAlpha(a); })
                          .Tween(
                              0, ShowLength, ShowRise, 0,
                              [&linePlace](float y) { linePlace.AnchoredPosition.Y = y; },
                              Engine::Ease::OutQuad)
                          .Then("shown"));
    animator.AddTransition(std::string(RuleDisplay::HideTrigger), "hide");
    return root;
}

}  // namespace Maivor::UI
