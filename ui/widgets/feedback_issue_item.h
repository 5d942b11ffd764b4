#pragma once
// FeedbackIssueItem: one line of the feedback form's issue list, a check box with the issue's text; the
// whole line is the toggle. Scripts check it through the toggle's handler "FeedbackIssueItem.Toggle KEY".
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/component.h"

namespace Engine {
class Object;
class Text;
class Toggle;
}  // namespace Engine

namespace Maivor::UI {

struct Place;
struct Theme;

class FeedbackIssueItem : public Engine::Component {
  public:
    static constexpr std::string_view ToggleName = "FeedbackIssueItem.Toggle";

    FeedbackIssueItem(Engine::Text& issueText, Engine::Toggle& toggle)
        : _issueText(issueText), _toggle(toggle) {}

    std::string Text() const;
    void SetText(std::string text);
    bool Checked() const;
    void SetChecked(bool checked);
    // Names the toggle's handler after the issue's key, so a script can check this line.
    void SetKey(std::string_view key);

  private:
    Engine::Text& _issueText;
    Engine::Toggle& _toggle;
};

// A line: placed by the caller, unchecked, without a text.
std::unique_ptr<Engine::Object> BuildFeedbackIssueItem(const Theme& theme, const Place& place);

}  // namespace Maivor::UI
