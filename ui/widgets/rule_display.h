#pragma once
// RuleDisplay: the rule line of the game screen. A change of rule fades the old text out; the new text
// (GameScreen::RuleText) is written at the start of the fade in.
//
// Animator states: "shown" (at rest), "hide" (fades out, then goes on to "show"), "show" (writes the text
// and fades it in).
#include <memory>
#include <string_view>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class Animator;
class Text;
}  // namespace Engine

namespace Maivor::UI {

struct Theme;
struct Place;

class RuleDisplay : public Engine::Component {
  public:
    static constexpr std::string_view HideTrigger = "hide";
    static constexpr std::string_view ShowTrigger = "show";

    RuleDisplay(Engine::Text* ruleText, Engine::Animator* animator)
        : _ruleText(ruleText), _animator(animator) {}

    void ChangeRule();
    // Called by the line's own animation at the start of each show phase.
    void OnBeginShow();
    const Engine::Text* Line() const { return _ruleText; }

  protected:
    void OnEnable() override;

  private:
    Engine::Text* _ruleText;
    Engine::Animator* _animator;
};

std::unique_ptr<Engine::Object> BuildRuleDisplay(const Theme& theme, const Place& place);

}  // namespace Maivor::UI
