// The feedback form's second step: send hands the chosen issue and the text to the feedback collector,
// leaves both steps (two screen changes asked in one frame) and thanks the player; close leaves both
// without sending; the back key returns to the first step; the typed text stays.
#include "ui/screens/feedback_end_screen.h"

#include "engine/sdl/text_input.h"
#include "engine/sdl/toggle.h"
#include "framework/network/feedback_collector.h"
#include "framework/social/client_profile.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tests/ui/screens/window_reading.h"
#include "tests/ui/window_fixture.h"
#include "ui/screens/feedback_begin_screen.h"
#include "ui/widgets/feedback_issue_item.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;
using Denovra::Utility::EncryptedPlayerPrefs;
using Denovra::Utility::FeedbackCollector;

class FeedbackEndScreenTest : public WindowFixture {
  protected:
    // From the main menu through the first step with that issue checked.
    void OpenMessage(std::string_view issue) {
        ScreenManager::ShowScreen(ScreenType::FeedbackBegin);
        FinishChange();
        ASSERT_TRUE(Engine::Toggle::Press(
            CurrentWindow(), std::string(FeedbackIssueItem::ToggleName) + " " + std::string(issue)));
        ASSERT_TRUE(Press(FeedbackBeginScreen::NextClickName));
        Settle();
        ASSERT_EQ(CurrentType(), ScreenType::FeedbackEnd);
    }
    Engine::TextInput& Field() const {
        return *Maivor::UI::Testing::Find<Engine::TextInput>(CurrentWindow());
    }
    static std::vector<FeedbackCollector::FeedbackMessage> Kept() {
        return EncryptedPlayerPrefs::GetOrCreateList<FeedbackCollector::FeedbackMessage>(
            FeedbackCollector::SaveKey);
    }
};

TEST_F(FeedbackEndScreenTest, SendSubmitsTheIssueAndTextLeavesBothStepsAndSaysThankYou) {
    StartGame();
    OpenMessage("issue_sound");
    EXPECT_TRUE(Maivor::UI::Testing::Shows(CurrentWindow(), "Sound problems"));
    Field().SetValue("No music after the pause");
    ASSERT_TRUE(Press(FeedbackEndScreen::SendClickName));
    Press(FeedbackEndScreen::SendClickName);
    // Without an analytics service in this test, the message stays kept for the next delivery.
    const auto kept = Kept();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].Subject, "Sound problems " + Denovra::Utility::ClientProfile::Current().BundleVersion);
    EXPECT_EQ(kept[0].Body->rfind("Comment: No music after the pause\n", 0), 0u) << *kept[0].Body;

    // The two changes run one after the other, each with its page flip, back to the main menu.
    FinishChange();
    Settle();
    EXPECT_EQ(CurrentScreen(), "Main Screen");
    EXPECT_EQ(manager->ScreenStack().size(), 1u);
    EXPECT_EQ(PopupText(), "Thank you for your feedback!");
}

TEST_F(FeedbackEndScreenTest, CloseLeavesBothStepsAndTheBackKeyOneAndTheTextStays) {
    StartGame();
    OpenMessage("issue_ui");
    Field().SetValue("draft");
    PressBackKey();
    Settle();
    EXPECT_EQ(CurrentType(), ScreenType::FeedbackBegin);
    ASSERT_TRUE(
        Engine::Toggle::Press(CurrentWindow(), std::string(FeedbackIssueItem::ToggleName) + " issue_ui"));
    ASSERT_TRUE(Press(FeedbackBeginScreen::NextClickName));
    Settle();
    ASSERT_EQ(CurrentType(), ScreenType::FeedbackEnd);
    EXPECT_EQ(Field().Value(), "draft");
    ASSERT_TRUE(Press(FeedbackEndScreen::CloseClickName));
    Settle();
    EXPECT_EQ(CurrentScreen(), "Main Screen");
    EXPECT_EQ(PopupText(), "none");
    EXPECT_TRUE(Kept().empty());
}

TEST_F(FeedbackEndScreenTest, LooksInEnglishAndRussian) {
    for (const Look& look : Looks()) {
        OpenLook(look);
        StartGame();
        OpenMessage("issue_gameplay");
        Field().SetValue(look.Language == "Russian" ? "Карточки пропадают слишком быстро"
                                                    : "The cards disappear too quickly");
        Run(0.5f);
        Screenshot("feedback_end_" + look.Suffix);
        ExpectTextsFit("feedback_end_" + look.Suffix);
    }
}

}  // namespace
}  // namespace UiTesting
