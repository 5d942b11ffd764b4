// The generic popups as the player sees them, over the main menu, in English and Russian.
#include "tests/ui/window_fixture.h"
#include "ui/popups/yes_no_popup.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;

// Adds nothing to WindowFixture but a suite name of its own.
class GenericPopupsLookTest : public WindowFixture {};

TEST_F(GenericPopupsLookTest, InEnglishAndRussian) {
    for (const char* language : {"English", "Russian"}) {
        // Each language gets a fresh display and game, with the language chosen before the game
        // starts.
        Open(TallPhoneWidth, TallPhoneHeight);
        UseGameLanguages();
        SetLanguage(language);
        StartGame();
        ScreenManager::ShowPopup(PopupType::YesNo, "continue_previous_game");
        Settle();
        Screenshot(std::string("popup_yes_no_") + language);
        ExpectTextsFit(std::string("popup_yes_no_") + language);
        // Popups are shown one at a time, so each is answered before the next is asked for;
        // otherwise the next picture would show the old one.
        ASSERT_TRUE(Press(YesNoPopup::NoHandler));
        ScreenManager::ShowPopup(PopupType::Ok, "incorrect_name");
        Settle();
        Screenshot(std::string("popup_ok_") + language);
        ExpectTextsFit(std::string("popup_ok_") + language);
        // The OK popup's single button answers to the same handler name as the yes button.
        ASSERT_TRUE(Press(YesNoPopup::YesHandler));
        Engine::Promise<bool> waited;
        ScreenManager::ShowWaitPopup("generating", waited);
        Settle();
        Screenshot(std::string("popup_wait_") + language);
        ExpectTextsFit(std::string("popup_wait_") + language);
        // The wait popup is closed by resolving what it waits for, with no button pressed, so the
        // promise has to stay alive until then.
        waited.Resolve(true);
        Settle();
        EXPECT_EQ(PopupText(), "none");
    }
}

}  // namespace
}  // namespace UiTesting
