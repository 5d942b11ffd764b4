// The rating screen: rate opens the profile's store page through the platform's opener (only logged in a
// test), remembers the rating and goes back; later goes back; every showing is counted; its schedule only
// runs for a player who said they like the game.
#include "ui/screens/rate_game_screen.h"

#include "engine/runtime/log.h"
#include "framework/social/client_profile.h"
#include "tests/ui/window_fixture.h"
#include "ui/popups/do_you_like_game_popup.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;

class RateGameScreenTest : public WindowFixture {
  protected:
    // Installs an empty profile before the windows go down, so that a store page set by one test
    // is not still in place when the next one starts.
    void TearDown() override {
        Denovra::Utility::ClientProfile::Install({});
        WindowFixture::TearDown();
    }
    void OpenRating() {
        ScreenManager::ShowScreen(ScreenType::Rate);
        FinishChange();
    }
};

TEST_F(RateGameScreenTest, RateOpensTheStorePageRemembersItAndGoesBack) {
    Denovra::Utility::ClientProfile profile;
    profile.StoreUrl = "https://play.example.org/store/apps/details?id=maivor";
    // The profile goes in before the game starts, so the store page is already there when Rate is
    // pressed.
    Denovra::Utility::ClientProfile::Install(profile);
    StartGame();
    OpenRating();
    EXPECT_EQ(RateGameScreen::Status().TotalShows, 1);
    // Capturing starts once the screen is open, so the lines read below come from the press and
    // what follows it.
    Engine::LogCapture log;
    ASSERT_TRUE(Press(RateGameScreen::RateClickName));
    bool opened = false;
    for (const std::string& line : log.Texts(Engine::LogLevel::Information))
        opened = opened || line.find(profile.StoreUrl) != std::string::npos;
    EXPECT_TRUE(opened);
    EXPECT_TRUE(RateGameScreen::Status().Rated);
    Settle();
    EXPECT_EQ(CurrentScreen(), "Main Screen");

    // Later only goes back; the back key does nothing.
    OpenRating();
    EXPECT_EQ(RateGameScreen::Status().TotalShows, 2);
    PressBackKey();
    Settle();
    EXPECT_EQ(CurrentType(), ScreenType::Rate);
    ASSERT_TRUE(Press(RateGameScreen::LaterClickName));
    Settle();
    EXPECT_EQ(CurrentScreen(), "Main Screen");
}

TEST_F(RateGameScreenTest, WithoutAStorePageRateSaysSoAndStillGoesBack) {
    StartGame();
    OpenRating();
    Engine::LogCapture log;
    ASSERT_TRUE(Press(RateGameScreen::RateClickName));
    // Exactly one warning is expected, and the assertion ends the test before index 0 is read from
    // an empty list.
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("StoreUrl"), std::string::npos);
    Settle();
    EXPECT_EQ(CurrentScreen(), "Main Screen");
}

TEST_F(RateGameScreenTest, NewGamesCountDownOnlyForAPlayerWhoLikesTheGameAndHasNotRated) {
    StartGame();
    RateGameScreen::GameStarted();
    EXPECT_EQ(RateGameScreen::Status().GamesToShowRemaining, 0) << "no yes yet";
    // Without a yes the call above left the counter at 0. With the yes in place the same call
    // takes it from 0 to -1, so the countdown goes on below zero instead of stopping there.
    DoYouLikeGamePopup::SetStatus({3, 1, true, std::string("1")});
    RateGameScreen::GameStarted();
    EXPECT_EQ(RateGameScreen::Status().GamesToShowRemaining, -1);
    // Either condition alone forbids a showing: first a rating given with no showings so far, then
    // no rating but all showings used up.
    RateGameScreen::SetStatus({0, 0, true});
    EXPECT_FALSE(RateGameScreen::AllowShow());
    RateGameScreen::SetStatus({0, RateGameScreen::MaxShows, false});
    EXPECT_FALSE(RateGameScreen::AllowShow());
}

TEST_F(RateGameScreenTest, LooksInEnglishAndRussian) {
    for (const Look& look : Looks()) {
        OpenLook(look);
        StartGame();
        OpenRating();
        Run(0.5f);
        Screenshot("rate_game_" + look.Suffix);
        ExpectTextsFit("rate_game_" + look.Suffix);
    }
}

}  // namespace
}  // namespace UiTesting
