// The main menu: where start leads (profile, the question about the saved game, a new game), the back
// key's question about quitting, and its look.
#include "ui/screens/main_screen.h"

#include "core/records/game_action.h"
#include "core/records/saved_game.h"
#include "engine/runtime/application.h"
#include "framework/utility/base64.h"
#include "tests/ui/window_fixture.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/screens/profile_screen.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;
using Maivor::Core::SavedGame;

class MainScreenTest : public WindowFixture {};

// Start has two branches here: while no name is set it leads to the profile, and once
// SetNameSet(true) has been called the same button goes on to the pre-level screen. The flag is
// set directly, so the profile itself is not filled in.
TEST_F(MainScreenTest, StartLeadsToTheProfileFirstAndThenToANewGame) {
    StartGame();
    EXPECT_EQ(CurrentScreen(), "Main Screen");
    ASSERT_TRUE(Press(MainScreen::StartHandler));
    Settle();
    EXPECT_EQ(CurrentScreen(), "Personalization");

    ProfileScreen::SetNameSet(true);
    ScreenManager::ShowScreen(ScreenType::MainMenu);
    Settle();
    ASSERT_TRUE(Press(MainScreen::StartHandler));
    Settle();
    EXPECT_EQ(PopupText(), "none");  // nothing saved: no question
    EXPECT_EQ(CurrentType(), ScreenType::PreLevel);
}

TEST_F(MainScreenTest, StartWithASavedGameAsksToContinueAndForgetsItOnNo) {
    struct Case {
        const char* Answer;
        bool KeptSaved;
    };
    for (const Case c : {Case{YesNoPopup::YesHandler, true}, Case{YesNoPopup::NoHandler, false}}) {
        SCOPED_TRACE(c.Answer);
        // The window is opened anew for each answer, because the first pass ends on the pre-level
        // screen while the question belongs to the main menu.
        Open(TallPhoneWidth, TallPhoneHeight);
        UseGameLanguages();
        ProfileScreen::SetNameSet(true);
        // A game saved before its first act: the next game rebuilds from it and keeps it stored.
        SavedGame::SetGameSave(Denovra::Utility::ToBase64(Maivor::Core::GameActionSerializer::Serialize({})));
        StartGame();
        ASSERT_TRUE(Press(MainScreen::StartHandler));
        Settle();
        EXPECT_EQ(PopupText(), "Continue your previous game?");
        EXPECT_EQ(CurrentScreen(), "Main Screen");
        ASSERT_TRUE(Press(c.Answer));
        Settle();
        // Both answers end on the pre-level screen, so the stored progress is what tells them
        // apart: Yes leaves it in place, No has already cleared it by the time the new game is
        // shown.
        EXPECT_EQ(SavedGame::ProgressSaved(), c.KeptSaved);
        EXPECT_EQ(CurrentType(), ScreenType::PreLevel);
    }
}

TEST_F(MainScreenTest, ADoubleTapOnStartActsOnce) {
    ProfileScreen::SetNameSet(true);
    StartGame();
    ASSERT_TRUE(Press(MainScreen::StartHandler));
    // The later presses are not asserted, since the button may no longer take them. One comes in
    // the same frame as the first and one a frame later, while the screen is still leaving.
    Press(MainScreen::StartHandler);
    Frame();
    Press(MainScreen::StartHandler);
    Settle();
    // Two entries are the main menu and the pre-level screen; a start that acted twice would show
    // up in this count.
    EXPECT_EQ(manager->ScreenStack().size(), 2u);
}

TEST_F(MainScreenTest, TheBackKeyAsksWhetherToQuitAndQuitsOnlyOnYes) {
    StartGame();
    // No has to come first: it must leave the menu running and the request unset, so that the back
    // key can ask again for the Yes pass.
    for (const auto& [answer, quits] :
         {std::pair{YesNoPopup::NoHandler, false}, {YesNoPopup::YesHandler, true}}) {
        PressBackKey();
        Settle();
        EXPECT_EQ(PopupText(), "Do you really want to quit?");
        ASSERT_TRUE(Press(answer));
        Frame();
        EXPECT_EQ(Engine::Application::QuitRequested(), quits);
        Settle();
    }
    // The request is held by Engine::Application and not by the window, so it is cleared here or
    // it would still be set when the test ends.
    Engine::Application::ClearQuitRequest();
    EXPECT_EQ(CurrentScreen(), "Main Screen");
}

TEST_F(MainScreenTest, LooksInEnglishAndRussian) {
    for (const Look& look : Looks()) {
        OpenLook(look);
        StartGame();
        Run(1.0f);
        Screenshot(std::string("main_screen_") + look.Suffix);
        ExpectTextsFit(std::string("main_screen_") + look.Suffix);
        PressBackKey();
        Settle();
        Screenshot(std::string("main_screen_quit_") + look.Suffix);
        ExpectTextsFit(std::string("main_screen_quit_") + look.Suffix);
    }
}

}  // namespace
}  // namespace UiTesting
