// The status screen: the leaderboard button asks the platform's game service for its own leaderboard,
// and back goes to the menu.
#include "ui/screens/status_screen.h"

#include "framework/social/client_profile.h"
#include "framework/social/google_play_network.h"
#include "framework/social/social_network_manager.h"
#include "tests/ui/window_fixture.h"
#include "ui/screens/main_screen.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;
using namespace Denovra::SocialNetwork;

// The platform's game service with a signed-in player, noting which leaderboards it was asked to show.
class SignedInService final : public IPlatformGameService {
  public:
    explicit SignedInService(std::vector<std::string>& shown) : _shown(shown) {}
    void Activate() override {}
    void Authenticate(Answer answer) override { answer(true); }
    bool IsAuthenticated() const override { return true; }
    void SignOut() override {}
    void ReportScore(std::int64_t, std::string_view, Answer answer) override { answer(true); }
    void ReportProgress(std::string_view, double, Answer answer) override { answer(true); }
    void ShowLeaderboardUI(std::string_view id) override { _shown.emplace_back(id); }
    void ShowAchievementsUI() override {}

  private:
    std::vector<std::string>& _shown;
};

class StatusScreenTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        _profile = Denovra::Utility::ClientProfile::Current();
        Denovra::Utility::ClientProfile profile = _profile;
        profile.LeaderboardId = "best-scores";
        Denovra::Utility::ClientProfile::Install(profile);
        SocialNetworkManager::SetPlatformNetwork(
            std::make_unique<GooglePlayNetwork>(std::make_unique<SignedInService>(shown), false));
    }
    void TearDown() override {
        SocialNetworkManager::ResetNetworks();
        Denovra::Utility::ClientProfile::Install(_profile);
        WindowFixture::TearDown();
    }
    std::vector<std::string> shown;
    Denovra::Utility::ClientProfile _profile;
};

TEST_F(StatusScreenTest, TheLeaderboardIsThePlatformsOwnAndBackGoesToTheMenu) {
    StartGame();
    ASSERT_TRUE(Press(MainScreen::StatusHandler));
    ASSERT_TRUE(WaitForScreen(ScreenType::Status));
    ASSERT_TRUE(Press(StatusScreen::LeaderboardHandler));
    EXPECT_EQ(shown, std::vector<std::string>{"best-scores"});
    EXPECT_EQ(CurrentType(), ScreenType::Status);  // the platform's view comes over the game
    // The statistics button is there only where this game builds that window.
    EXPECT_EQ(Engine::Button::Find(CurrentWindow(), StatusScreen::StatisticsHandler) != nullptr,
              HasWindow(ScreenType::PlayerStatistics));
    ASSERT_TRUE(Press(StatusScreen::BackHandler));
    Frame();
    Press(StatusScreen::LeaderboardHandler);  // a tap in the next frame: ignored while leaving
    Settle();
    EXPECT_EQ(CurrentType(), ScreenType::MainMenu);
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace UiTesting
