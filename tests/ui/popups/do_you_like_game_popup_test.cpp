// The question whether the player likes the game: its schedule over many games and across app versions,
// its answers (yes to the rating screen, no to the feedback form, close storing nothing), and its place in
// the level flow (a new game counts, the results screen asks).
#include "ui/popups/do_you_like_game_popup.h"

#include <vector>

#include "engine/runtime/log.h"
#include "framework/social/client_profile.h"
#include "tests/ui/screens/level_flow_fixture.h"
#include "tests/ui/window_fixture.h"
#include "ui/screens/main_screen.h"
#include "ui/screens/profile_screen.h"
#include "ui/screens/rate_game_screen.h"
#include "ui/screens/results_screen.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;
using Status = DoYouLikeGamePopup::LikeStatus;

// Drives the question without playing real rounds: PlayGame makes the two static calls of the
// level flow, while the stored status carries over from one call to the next within a test.
class DoYouLikeGamePopupTest : public WindowFixture {
  protected:
    // The installed profile is static state that outlives the fixture, so a default one replaces
    // it here; otherwise a version set by one test would reach the next.
    void TearDown() override {
        Denovra::Utility::ClientProfile::Install({});
        WindowFixture::TearDown();
    }
    // Replaces the whole profile, leaving everything but the version at its default. Calling it
    // again in mid-test plays the part of an app update, with the stored status kept.
    static void UseVersion(const std::string& version) {
        Denovra::Utility::ClientProfile profile;
        profile.BundleVersion = version;
        Denovra::Utility::ClientProfile::Install(profile);
    }
    // One game as the level flow plays it: started, then its results left. True when the question came.
    bool PlayGame() {
        // The game has to be counted before the question is tried: from a count of 3, games one to
        // three bring it to 0 and the third asks. Tried first, it would come a game late.
        DoYouLikeGamePopup::GameStarted();
        const bool asked = DoYouLikeGamePopup::TryShow();
        Settle();
        // The returned value has to agree with what is on display, which is known only once the
        // windows have settled.
        EXPECT_EQ(asked, ScreenManager::CurrentPopup() != nullptr);
        // Closing stores no answer, so the schedule runs on, and the popup is gone before the next
        // game is tried.
        if (ScreenManager::CurrentPopup()) {
            EXPECT_TRUE(Press(DoYouLikeGamePopup::CloseClickName));
        }
        Settle();
        return asked;
    }
    // Numbers the games from 1 within this call, not from the start of the test, so a later call
    // shows the distance from that point.
    std::vector<int> GamesAsked(int games) {
        std::vector<int> asked;
        for (int game = 1; game <= games; ++game)
            if (PlayGame()) asked.push_back(game);
        return asked;
    }
};

TEST_F(DoYouLikeGamePopupTest, TheScheduleAsksAfterThreeThenFiveThenEveryTenGamesFiveTimesAtMost) {
    UseVersion("1.0");
    StartGame();
    // The fields are games still to play, showings so far, the answer and the version last shown
    // in; the last two are empty until there is something to store.
    EXPECT_EQ(DoYouLikeGamePopup::Status(), (Status{3, 0, std::nullopt, std::nullopt}));
    // The gaps are 3, 5, 10, 10 and 10 games: 3, 3+5=8, then 18, 28 and 38. The count would be due
    // again at 48, but five showings are the limit, so games 39 to 60 stay quiet.
    EXPECT_EQ(GamesAsked(60), (std::vector<int>{3, 8, 18, 28, 38}));
    EXPECT_EQ(DoYouLikeGamePopup::Status().TotalShows, DoYouLikeGamePopup::MaxShows);
    EXPECT_EQ(DoYouLikeGamePopup::Status().ShownInVersion, "1.0");
    EXPECT_FALSE(DoYouLikeGamePopup::Status().Answer.has_value()) << "closing answers nothing";

    // The main menu's button still asks.
    ASSERT_TRUE(Press(MainScreen::FeedbackHandler));
    Settle();
    ASSERT_NE(ScreenManager::CurrentPopup(), nullptr);
    EXPECT_EQ(ScreenManager::CurrentPopup()->Type, PopupType::DoYouLikeGame);
}

TEST_F(DoYouLikeGamePopupTest, AfterANoItComesBackOnlyInANewVersionThreeGamesLater) {
    UseVersion("A");
    StartGame();
    ASSERT_EQ(GamesAsked(3), (std::vector<int>{3}));
    // PlayGame can only close the question, so the no is given through the menu's button.
    ASSERT_TRUE(Press(MainScreen::FeedbackHandler));
    Settle();
    ASSERT_TRUE(Press(DoYouLikeGamePopup::NoClickName));
    // A second press while the popup is leaving; its result doesn't matter, but the status below
    // must come out as after a single no.
    Press(DoYouLikeGamePopup::NoClickName);
    Settle();
    EXPECT_EQ(CurrentType(), ScreenType::FeedbackBegin);
    // The no sets the count back to 3, where the showing at game 3 had left the longer second
    // interval. The showings stay at 1 because the menu's one is not counted.
    EXPECT_EQ(DoYouLikeGamePopup::Status(), (Status{3, 1, false, std::string("A")}));
    EXPECT_FALSE(DoYouLikeGamePopup::LikesGame());
    EXPECT_TRUE(GamesAsked(20).empty()) << "not again in the version it was answered in";

    UseVersion("B");
    EXPECT_EQ(GamesAsked(3), (std::vector<int>{3}));
    // The showing in B was closed, not answered, so the earlier no is still stored and now stands
    // against version B.
    EXPECT_FALSE(DoYouLikeGamePopup::AllowShow()) << "shown in B now: the no holds again";
}

TEST_F(DoYouLikeGamePopupTest, YesLeadsToTheRatingScreenAndTheQuestionStopsForGood) {
    UseVersion("A");
    StartGame();
    ASSERT_TRUE(Press(MainScreen::FeedbackHandler));
    Settle();
    ASSERT_TRUE(Press(DoYouLikeGamePopup::YesClickName));
    Settle();
    EXPECT_EQ(CurrentType(), ScreenType::Rate);
    EXPECT_TRUE(DoYouLikeGamePopup::LikesGame());
    EXPECT_FALSE(DoYouLikeGamePopup::AllowShow());
    UseVersion("B");
    EXPECT_FALSE(DoYouLikeGamePopup::AllowShow()) << "a yes is never asked again";
    EXPECT_EQ(DoYouLikeGamePopup::Status().TotalShows, 0) << "the button's showings are not counted";
}

TEST_F(DoYouLikeGamePopupTest, CloseAndTheBackKeyStoreNothing) {
    StartGame();
    // The first pass uses the close button, the second the back key, in the same running game; the
    // second therefore also shows that the question can be opened again after a close.
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey);
        ASSERT_TRUE(Press(MainScreen::FeedbackHandler));
        Settle();
        ASSERT_NE(ScreenManager::CurrentPopup(), nullptr);
        if (backKey)
            PressBackKey();
        else
            ASSERT_TRUE(Press(DoYouLikeGamePopup::CloseClickName));
        Settle();
        EXPECT_EQ(ScreenManager::CurrentPopup(), nullptr);
        EXPECT_EQ(CurrentScreen(), "Main Screen");
        // The key must be missing altogether, so merely opening the question from the menu may not
        // write a status either.
        EXPECT_FALSE(Denovra::Utility::EncryptedPlayerPrefs::HasKey(DoYouLikeGamePopup::StatusKey));
    }
}

TEST_F(DoYouLikeGamePopupTest, LooksInEnglishAndRussian) {
    for (const Look& look : Looks()) {
        // Each look is opened before the game starts in it, and its suffix keeps the pictures and
        // text checks of the looks apart.
        OpenLook(look);
        StartGame();
        ASSERT_TRUE(Press(MainScreen::FeedbackHandler));
        Settle();
        Screenshot("do_you_like_game_" + look.Suffix);
        ExpectTextsFit("do_you_like_game_" + look.Suffix);
    }
}

}  // namespace
}  // namespace UiTesting

namespace Maivor::UI::Testing {
namespace {

TEST_F(LevelFlowTest, ANewGameCountsTowardsTheQuestionAndTheResultsScreenAsksIt) {
    // Without a current game, showing the pre-level screen starts a new one, which is what gets
    // counted: 3 becomes 2.
    ASSERT_EQ(Core::Game::Current(), nullptr);
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    ASSERT_TRUE(StepUntilScreen(ScreenType::PreLevel));
    EXPECT_EQ(DoYouLikeGamePopup::Status().GamesToShowRemaining, 2);

    // Due now: the results screen asks as the player leaves it.
    DoYouLikeGamePopup::SetStatus({0, 0, std::nullopt, std::nullopt});
    GenerateRound();
    LoseRound();
    ASSERT_TRUE(Core::Game::Current()->IsOver());
    ScreenManager::ShowScreen(ScreenType::Results);
    ASSERT_TRUE(StepUntilScreen(ScreenType::Results));
    // Arriving at the results asks nothing even though the count is 0; the question waits for the
    // menu button.
    EXPECT_EQ(ScreenManager::CurrentPopup(), nullptr);
    ASSERT_TRUE(Press(ResultsScreen::MenuClickName));
    ASSERT_TRUE(StepUntilPopup(PopupType::DoYouLikeGame));
    EXPECT_EQ(DoYouLikeGamePopup::Status().TotalShows, 1);
    EXPECT_EQ(DoYouLikeGamePopup::Status().GamesToShowRemaining, DoYouLikeGamePopup::SecondTimeShowInterval);
}

}  // namespace
}  // namespace Maivor::UI::Testing
