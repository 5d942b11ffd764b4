// The statistics screen on the real statistics: the no-data view, a finished game's figures, the view
// switch (hide, refill a moment later, show), the best round's time, and the reset outside production.
#include "ui/screens/statistics_screen.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "core/records/game_statistics.h"
#include "engine/sdl/animator.h"
#include "engine/sdl/toggle.h"
#include "framework/social/client_profile.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tests/ui/screens/window_reading.h"
#include "tests/ui/window_fixture.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;
using Maivor::Core::GameStatistics;
using Maivor::UI::Testing::Find;
using Maivor::UI::Testing::Shows;

// One round as the tests write it in braces, so the order of the fields matters: {50, 25, 8, 3} is
// 50 points in 25 seconds with 8 correct moves and 3 errors.
struct Round {
    int Score;
    float Seconds;
    int Correct;
    int Errors;
};

// Drives the statistics through their static calls, which outlive a single test. They are
// therefore unloaded both before and after each test, and the profile is put back to an empty one
// for the test that changes the server.
class StatisticsScreenTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        GameStatistics::Unload();
    }
    void TearDown() override {
        GameStatistics::Unload();
        Denovra::Utility::ClientProfile::Install({});
        WindowFixture::TearDown();
    }

    // A finished game of these rounds, through the statistics as a played game reports it.
    static void FinishGame(std::initializer_list<Round> rounds, const std::string& reason = "lose_red_tap") {
        // The order is that of a played game: start, one report for each round, then the end with
        // its reason. The two flags are worked out from the round: {70, 30, 7, 3} passes true for
        // a score above 60 and false for being free of errors.
        GameStatistics::StartGame();
        for (const Round& round : rounds)
            GameStatistics::RoundComplete(round.Score, round.Seconds, round.Score > 60, round.Errors == 0,
                                          round.Correct, round.Errors, "rule_red_tap");
        GameStatistics::EndGame(reason);
    }

    void OpenStatistics() {
        StartGame();
        ScreenManager::ShowScreen(ScreenType::PlayerStatistics);
        FinishChange();
    }
    // Both accessors dereference what they find, so the statistics screen must be the current
    // window. The animator is the first one in tree order.
    StatisticsScreen& Screen() const { return *CurrentWindow().GetComponent<StatisticsScreen>(); }
    Engine::Animator& Content() const { return *Find<Engine::Animator>(CurrentWindow()); }
    bool ShowsText(const std::string& text) const { return Shows(CurrentWindow(), text); }
};

TEST_F(StatisticsScreenTest, WithoutAFinishedGameEveryViewShowsNoData) {
    OpenStatistics();
    Run(1);
    EXPECT_EQ(Screen().CurrentState(), StatisticsScreen::State::NoData);
    EXPECT_EQ(Content().CurrentState(), StatisticsScreen::ShowNoData);
    EXPECT_TRUE(ShowsText(Denovra::Localization::Localization::Get("stats_no_data")));
    for (const char* view : {"LastGame", "BestLevel", "BestGame"}) {
        SCOPED_TRACE(view);
        // The toggles share one handler name and are told apart by the view's name after a space.
        ASSERT_TRUE(Engine::Toggle::Press(CurrentWindow(),
                                          std::string(StatisticsScreen::ToggleChangedName) + " " + view));
        Run(1);
        EXPECT_EQ(Content().CurrentState(), StatisticsScreen::ShowNoData);
        EXPECT_FALSE(ShowsText("Score"));
    }
}

TEST_F(StatisticsScreenTest, AFourRoundGameShowsItsRoundsAndShares) {
    FinishGame({{100, 20, 10, 2}, {50, 25, 8, 3}, {70, 30, 7, 3}, {0, 10, 5, 2}});
    OpenStatistics();
    // The first view comes a moment after the screen is shown.
    EXPECT_EQ(Content().CurrentState(), "hidden");
    Run(1);
    EXPECT_EQ(Screen().CurrentState(), StatisticsScreen::State::BestGame);
    EXPECT_EQ(Content().CurrentState(), StatisticsScreen::ShowGame);
    // The figures are sums over the four rounds: the scores 100 + 50 + 70 + 0 give 220, the
    // correct moves 10 + 8 + 7 + 5 give 30 and the errors 2 + 3 + 3 + 2 give 10. Of 40 moves, 30
    // are 75%.
    EXPECT_TRUE(ShowsText("220"));
    EXPECT_TRUE(ShowsText("Round 4"));
    EXPECT_TRUE(ShowsText("Correct moves:\n30 (75%)"));
    EXPECT_TRUE(ShowsText("Mistakes:\n10 (25%)"));
    EXPECT_TRUE(ShowsText(Denovra::Localization::Localization::Get("lose_red_tap")));
}

// Counts from a damaged record: the totals neither wrap round nor go below nothing.
TEST_F(StatisticsScreenTest, AbsurdStoredCountsShowWideTotalsAndNoNegativeMoves) {
    // The largest 32-bit int: two of them add up to 4294967294, which needs a wider total. The -5
    // must count as 0, so the errors come to 1 and not -4, and 1 in over four billion rounds to
    // 0%.
    constexpr int Most = 2147483647;
    FinishGame({{10, 20, Most, -5}, {10, 20, Most, 1}});
    OpenStatistics();
    Run(1);
    EXPECT_TRUE(ShowsText("Correct moves:\n4294967294 (100%)"));
    EXPECT_TRUE(ShowsText("Mistakes:\n1 (0%)"));
}

TEST_F(StatisticsScreenTest, SwitchingViewsHidesTheContentAndRefillsItAMomentLater) {
    // The two games have different scores, so the text alone tells which view is filled: 300 for
    // the best game, 40 for the last.
    FinishGame({{300, 20, 12, 0}});  // the best game
    FinishGame({{40, 15, 3, 1}});    // the last game
    OpenStatistics();
    Run(1);
    ASSERT_TRUE(ShowsText("300"));

    ASSERT_TRUE(Engine::Toggle::Press(CurrentWindow(),
                                      std::string(StatisticsScreen::ToggleChangedName) + " LastGame"));
    // One frame is enough for the screen's state to change, while the content has just begun to
    // hide.
    Frame();
    EXPECT_EQ(Screen().CurrentState(), StatisticsScreen::State::LastGame);
    EXPECT_EQ(Content().CurrentState(), StatisticsScreen::Hide);
    // The old figures must still stand after this 0.2 seconds and be replaced after the next,
    // which places the refill between the two.
    Run(0.2f);
    EXPECT_TRUE(ShowsText("300")) << "still the best game while the content fades";
    Run(0.2f);
    EXPECT_TRUE(ShowsText("40"));
    EXPECT_FALSE(ShowsText("300"));
    EXPECT_EQ(Content().CurrentState(), StatisticsScreen::ShowGame);

    // The best round: the round panel, the time with two decimals and the unit in smaller type.
    ASSERT_TRUE(Engine::Toggle::Press(CurrentWindow(),
                                      std::string(StatisticsScreen::ToggleChangedName) + " BestLevel"));
    Run(1);
    EXPECT_EQ(Content().CurrentState(), StatisticsScreen::ShowLevel);
    EXPECT_TRUE(ShowsText("300"));
    // The text is compared with its size tag, as the content is stored, not as it is drawn.
    EXPECT_TRUE(ShowsText("20.00<size=54> s</size>"));
}

TEST_F(StatisticsScreenTest, ResetIsOfferedOutsideProductionAndForgetsEverything) {
    for (const auto& [server, offered] : {std::pair{Denovra::Utility::ServerType::Production, false},
                                          {Denovra::Utility::ServerType::Local, true}}) {
        SCOPED_TRACE(offered);
        Denovra::Utility::ClientProfile profile;
        profile.Server = server;
        Denovra::Utility::ClientProfile::Install(profile);
        // The window is opened anew on each turn, after the profile is installed, so that the
        // screen is built for that turn's server.
        Open(TallPhoneWidth, TallPhoneHeight);
        UseGameLanguages();
        FinishGame({{90, 10, 5, 1}});
        (void)Denovra::Utility::EncryptedPlayerPrefs::SetObject("Language", std::string("English"));
        OpenStatistics();
        Run(1);
        // The press fails when the button is not offered, so its result must equal the expected
        // flag. The production turn ends there, as there is no reset to check.
        EXPECT_EQ(Press(StatisticsScreen::ResetClickName), offered);
        if (!offered) continue;
        Run(1);
        EXPECT_EQ(GameStatistics::GetLastGame(), nullptr);
        // The reset goes beyond the statistics: the language stored above must be gone too.
        EXPECT_FALSE(Denovra::Utility::EncryptedPlayerPrefs::HasKey("Language"));
        EXPECT_EQ(Content().CurrentState(), StatisticsScreen::ShowNoData);
    }
}

TEST_F(StatisticsScreenTest, CloseAndTheBackKeyReturnToThePreviousScreen) {
    OpenStatistics();
    ASSERT_TRUE(Press(StatisticsScreen::CloseClickName));
    // A second tap while the screen is closing. Its result does not matter, but the stack must end
    // with the menu alone.
    Press(StatisticsScreen::CloseClickName);
    Settle();
    EXPECT_EQ(CurrentScreen(), "Main Screen");
    EXPECT_EQ(manager->ScreenStack().size(), 1u);
    ScreenManager::ShowScreen(ScreenType::PlayerStatistics);
    FinishChange();
    PressBackKey();
    Settle();
    EXPECT_EQ(CurrentScreen(), "Main Screen");
}

// The labels of the row of view toggles.
std::vector<Engine::Text*> ToggleLabels(Engine::Object& window) {
    std::vector<Engine::Text*> labels;
    // Held in a std::function so that the lambda can call itself. It stops going down at the row
    // of toggles, where FindAll collects the texts, so labels elsewhere in the window stay out.
    std::function<void(Engine::Object&)> visit = [&](Engine::Object& object) {
        if (object.Name() == "View Toggles") {
            Maivor::UI::Testing::FindAll(object, labels);
            return;
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) visit(object.Child(i));
    };
    visit(window);
    return labels;
}

TEST_F(StatisticsScreenTest, LooksInEnglishAndRussian) {
    for (const Look& look : Looks()) {
        OpenLook(look);
        GameStatistics::Unload();
        OpenStatistics();
        Run(1);
        Screenshot("statistics_no_data_" + look.Suffix);
        FinishGame({{120, 14.2f, 9, 1}, {240, 18.7f, 14, 0}, {80, 21, 6, 3}}, "lose_Duck_tap");
        // The game was finished while the screen was open, so the test leaves for the menu and
        // comes back to have the new figures shown.
        ScreenManager::ShowScreen(ScreenType::MainMenu);
        FinishChange();
        ScreenManager::ShowScreen(ScreenType::PlayerStatistics);
        FinishChange();
        Run(1);
        Screenshot("statistics_best_game_" + look.Suffix);
        ExpectTextsFit("statistics_best_game_" + look.Suffix);
        // The view toggles' labels fit their pills at one size, however long a translation is, and the
        // row leaves the longer one (Russian) a size that reads easily.
        constexpr float ReadableLabelSize = 35;  // reference units, of a canvas 1080 wide
        std::vector<float> sizes;
        for (Engine::Text* label : ToggleLabels(CurrentWindow())) sizes.push_back(label->FontSize());
        // Checked first, because the smallest and largest elements below are dereferenced and an
        // empty list has neither.
        ASSERT_EQ(sizes.size(), 6u);  // three toggles, each with its label off and on
        // An equal smallest and largest size means that all six labels share one size.
        EXPECT_EQ(*std::min_element(sizes.begin(), sizes.end()),
                  *std::max_element(sizes.begin(), sizes.end()))
            << look.Suffix;
        EXPECT_GE(*std::min_element(sizes.begin(), sizes.end()), ReadableLabelSize) << look.Suffix;
        ASSERT_TRUE(Engine::Toggle::Press(CurrentWindow(),
                                          std::string(StatisticsScreen::ToggleChangedName) + " BestLevel"));
        Run(1);
        Screenshot("statistics_best_round_" + look.Suffix);
    }
}

}  // namespace
}  // namespace UiTesting
