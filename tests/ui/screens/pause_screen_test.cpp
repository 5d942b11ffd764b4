// The pause screen over a real round: what it shows, going back to the same round, and leaving the game
// with its saved progress kept; and its look.
#include "ui/screens/pause_screen.h"

#include <algorithm>
#include <string_view>

#include "core/play/game.h"
#include "core/records/game_action.h"
#include "core/records/saved_game.h"
#include "framework/social/client_profile.h"
#include "framework/utility/base64.h"
#include "tests/ui/window_fixture.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/main_screen.h"
#include "ui/screens/pre_level_screen.h"
#include "ui/screens/profile_screen.h"
#include "ui/widgets/text_timer.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;
using Maivor::Core::Game;

class PauseScreenTest : public WindowFixture {
  protected:
    static Engine::Object* Named(Engine::Object& object, std::string_view name) {
        if (object.Name() == name) return &object;
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            if (Engine::Object* found = Named(object.Child(i), name)) return found;
        return nullptr;
    }
    // From the main menu into the first round, and from there to the pause screen.
    void PauseARound() {
        ProfileScreen::SetNameSet(true);
        StartGame();
        ASSERT_TRUE(Press(MainScreen::StartHandler));
        if (Maivor::Core::SavedGame::ProgressSaved()) {
            Settle();
            ASSERT_TRUE(Press(YesNoPopup::YesHandler));
        }
        ASSERT_TRUE(WaitForScreen(ScreenType::PreLevel));
        ASSERT_TRUE(Press(PreLevelScreen::StartClickName));
        ASSERT_TRUE(WaitForScreen(ScreenType::Game));
        Run(1.5f);
        ASSERT_TRUE(Press(GameScreen::PauseHandler));
        ASSERT_TRUE(WaitForScreen(ScreenType::Pause));
    }
};

TEST_F(PauseScreenTest, ShowsTheRuleAndTheTimeLeftAndGoesBackToTheSameRound) {
    PauseARound();
    Game* game = Game::Current();
    ASSERT_NE(game, nullptr);
    const float left = game->TimeRemaining;
    const std::string text = GameScreen::RuleText();
    EXPECT_FALSE(text.empty());
    bool ruleShown = false, timeShown = false;
    ForEachText(CurrentWindow(), [&](const Engine::Text& shown) {
        ruleShown |= shown.Content() == text;
        char expected[16];
        TextTimer::FormatTime(left, expected);
        timeShown |= shown.Content() == expected;
    });
    EXPECT_TRUE(ruleShown);
    EXPECT_TRUE(timeShown);
    Run(2.0f);
    EXPECT_EQ(static_cast<float>(game->TimeRemaining), left);  // the round's clock stands still meanwhile

    Engine::Object* round = manager->ExistingWindow(ScreenType::Game);
    ASSERT_TRUE(Press(PauseScreen::ContinueHandler));
    Press(PauseScreen::ContinueHandler);  // a second press does nothing
    Settle();
    EXPECT_EQ(CurrentType(), ScreenType::Game);
    EXPECT_EQ(&CurrentWindow(), round);
    EXPECT_EQ(manager->ScreenStack().size(), 3u);  // menu, pre-level, game: one return, not two
    EXPECT_EQ(Game::Current(), game);
}

TEST_F(PauseScreenTest, TheBackKeyContinuesTheRound) {
    PauseARound();
    PressBackKey();
    Settle();
    EXPECT_EQ(CurrentType(), ScreenType::Game);
}

TEST_F(PauseScreenTest, ExitEndsTheGameButKeepsItsSavedProgressForTheNextStart) {
    Maivor::Core::SavedGame::SetGameSave(
        Denovra::Utility::ToBase64(Maivor::Core::GameActionSerializer::Serialize({})));
    PauseARound();
    ASSERT_TRUE(Press(PauseScreen::ExitHandler));
    Settle();
    EXPECT_EQ(Game::Current(), nullptr);
    EXPECT_EQ(CurrentType(), ScreenType::MainMenu);
    EXPECT_TRUE(Maivor::Core::SavedGame::ProgressSaved());
    ASSERT_TRUE(Press(MainScreen::StartHandler));
    Settle();
    EXPECT_EQ(PopupText(), "Continue your previous game?");
}

// The rule's character keeps a large token on every display: on a short one the time moves beside it.
TEST_F(PauseScreenTest, LooksInEnglishAndRussian) {
    constexpr float MinTokenSide = 420;  // reference units, of a canvas 1080 wide
    // A player's build: no debug tools in the character's room.
    const Denovra::Utility::ClientProfile development = Denovra::Utility::ClientProfile::Current();
    Denovra::Utility::ClientProfile player = development;
    player.Server = Denovra::Utility::ServerType::Production;
    Denovra::Utility::ClientProfile::Install(player);
    for (const Look& look : Looks()) {
        OpenLook(look);
        PauseARound();
        Run(0.5f);
        Screenshot(std::string("pause_screen_") + look.Suffix);
        ExpectTextsFit(std::string("pause_screen_") + look.Suffix);
        Engine::Object* token = Named(CurrentWindow(), "Character Token");
        ASSERT_NE(token, nullptr);
        const Engine::Vector2 side = Engine::RectTransform::Of(*token).Size();
        EXPECT_GE(std::min(side.X, side.Y), MinTokenSide) << look.Suffix;
        if (Game* game = Game::Current()) game->Destroy();
    }
    Denovra::Utility::ClientProfile::Install(development);
}

}  // namespace
}  // namespace UiTesting
