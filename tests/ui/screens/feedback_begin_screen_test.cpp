// The feedback form's first step: the issue lines, next with nothing checked, the first checked issue in
// list order, the lines unchecked on every visit, and the back key.
#include "ui/screens/feedback_begin_screen.h"

#include "engine/sdl/toggle.h"
#include "tests/ui/window_fixture.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/widgets/feedback_issue_item.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;

// The form is reached through the screen manager from a started game, so the main menu lies under
// it on the stack and the back key has somewhere to return to.
class FeedbackBeginScreenTest : public WindowFixture {
  protected:
    void OpenForm() {
        StartGame();
        ScreenManager::ShowScreen(ScreenType::FeedbackBegin);
        FinishChange();
    }
    // Looks the component up in the window current at the call and dereferences it at once, so it
    // may be called only while the form is the current window, not after next has moved on.
    FeedbackBeginScreen& Form() const { return *CurrentWindow().GetComponent<FeedbackBeginScreen>(); }
    // A line's toggle is found by the toggle name, a space and the issue key, so the key must be
    // spelled as in the issue list.
    bool Check(std::string_view key) {
        return Engine::Toggle::Press(CurrentWindow(),
                                     std::string(FeedbackIssueItem::ToggleName) + " " + std::string(key));
    }
};

TEST_F(FeedbackBeginScreenTest, ShowsEveryIssueInOrderUnchecked) {
    OpenForm();
    const auto& items = Form().IssueItems();
    ASSERT_EQ(items.size(), FeedbackBeginScreen::IssueKeys.size());
    EXPECT_EQ(items[0]->Text(), "The game crashes");
    EXPECT_EQ(items[8]->Text(), "Something else");
    for (const FeedbackIssueItem* item : items) EXPECT_FALSE(item->Checked());
}

TEST_F(FeedbackBeginScreenTest, NextWithNothingCheckedAsksToPickAnIssueAndStays) {
    OpenForm();
    ASSERT_TRUE(Press(FeedbackBeginScreen::NextClickName));
    Settle();
    EXPECT_EQ(PopupText(), "Please choose what went wrong.");
    ASSERT_TRUE(Press(YesNoPopup::YesHandler));
    Settle();
    EXPECT_EQ(CurrentType(), ScreenType::FeedbackBegin);
}

TEST_F(FeedbackBeginScreenTest, TheFirstCheckedIssueInListOrderIsChosenAndTheLinesClearOnTheNextVisit) {
    OpenForm();
    // Checked against list order on purpose: issue_text is pressed first, yet issue_gameplay must
    // be the one chosen.
    ASSERT_TRUE(Check("issue_text"));
    ASSERT_TRUE(Check("issue_gameplay"));
    ASSERT_TRUE(Press(FeedbackBeginScreen::NextClickName));
    // The result is ignored because the window may refuse this second press. The stack size of
    // three below (main menu, first step, second step) shows whether it acted.
    Press(FeedbackBeginScreen::NextClickName);
    Settle();
    EXPECT_EQ(CurrentType(), ScreenType::FeedbackEnd);
    EXPECT_EQ(FeedbackBeginScreen::IssueKey(), "issue_gameplay");
    EXPECT_EQ(manager->ScreenStack().size(), 3u) << "a double tap on next acts once";

    PressBackKey();
    Settle();
    ASSERT_EQ(CurrentType(), ScreenType::FeedbackBegin);
    for (const FeedbackIssueItem* item : Form().IssueItems()) EXPECT_FALSE(item->Checked());
    PressBackKey();
    Settle();
    EXPECT_EQ(CurrentScreen(), "Main Screen");
}

TEST_F(FeedbackBeginScreenTest, LooksInEnglishAndRussian) {
    for (const Look& look : Looks()) {
        OpenLook(look);
        OpenForm();
        ASSERT_TRUE(Check("issue_performance"));
        Run(0.5f);
        Screenshot("feedback_begin_" + look.Suffix);
        ExpectTextsFit("feedback_begin_" + look.Suffix);
    }
}

}  // namespace
}  // namespace UiTesting
