#pragma once
// FeedbackBeginScreen ("Feedback Begin"): the first step of the feedback form, where the player picks what
// went wrong from a list of issues. Next goes on to the message (FeedbackEndScreen) with the first checked
// issue in list order, or asks to pick one; the back key leaves the form.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/object_template.h"
#include "ui/screen_base.h"

namespace Engine {
class Object;
}

namespace Maivor::UI {

class FeedbackIssueItem;
struct Theme;

class FeedbackBeginScreen : public ScreenBase {
  public:
    static constexpr std::string_view NextClickName = "FeedbackBeginScreen.NextClick";
    static constexpr const char* IssueNotSelectedKey = "issue_not_selected";
    // The issues, in display order.
    static constexpr std::array<std::string_view, 9> IssueKeys = {
        "issue_crashes",     "issue_freezes", "issue_performance", "issue_gameplay", "issue_ui",
        "issue_visual_bugs", "issue_sound",   "issue_text",        "issue_other"};

    // issueItemTemplate: one line, kept inactive in issueList; the lines are made beside it.
    FeedbackBeginScreen(Engine::Object& issueList, Engine::Object& issueItemTemplate,
                        Engine::ObjectTemplate makeItem)
        : _issueList(issueList), _issueItemTemplate(issueItemTemplate), _makeItem(std::move(makeItem)) {}

    std::string_view Name() const override { return "Feedback Begin"; }
    void Back() override;

    void NextClick();

    // The issue key chosen last (empty before the first choice).
    static const std::string& IssueKey() { return _issueKey; }
    const std::vector<FeedbackIssueItem*>& IssueItems() const { return _issueItems; }

  protected:
    void OnEnable() override;

  private:
    Engine::Object& _issueList;
    Engine::Object& _issueItemTemplate;
    Engine::ObjectTemplate _makeItem;
    std::vector<FeedbackIssueItem*> _issueItems;
    static inline std::string _issueKey;
};

std::unique_ptr<Engine::Object> BuildFeedbackBeginScreen(const Theme& theme);

}  // namespace Maivor::UI
