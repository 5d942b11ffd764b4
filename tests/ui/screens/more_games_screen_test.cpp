// The more-games screen: its button opens the configured store page (only logged in a headless run),
// and without an address there is no button.
#include "ui/screens/more_games_screen.h"

#include "engine/runtime/log.h"
#include "engine/runtime/url_opener.h"
#include "framework/social/client_profile.h"
#include "tests/ui/window_fixture.h"
#include "ui/screens/main_screen.h"
#include "ui/widgets/open_url.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;

// The client profile and the URL opener are installed globally, so the fixture remembers the
// profile found at the start and puts it back after each test, whatever address the test used.
class MoreGamesScreenTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        _profile = Denovra::Utility::ClientProfile::Current();
    }
    void TearDown() override {
        Denovra::Utility::ClientProfile::Install(_profile);
        // The handler a test installs captures a local vector by reference. It has to be removed
        // here, as the vector is gone once the test body has returned.
        Engine::UrlOpener::Install(nullptr);
        WindowFixture::TearDown();
    }
    void UseStorePage(std::string url) {
        // Only the address differs from the remembered profile; starting from a copy keeps its
        // other settings as they were.
        Denovra::Utility::ClientProfile profile = _profile;
        profile.MoreGamesUrl = std::move(url);
        Denovra::Utility::ClientProfile::Install(profile);
    }
    Denovra::Utility::ClientProfile _profile;
};

TEST_F(MoreGamesScreenTest, TheButtonOpensTheConfiguredStorePage) {
    UseStorePage("https://store.example/maker");
    StartGame();
    ASSERT_TRUE(Press(MainScreen::MoreGamesHandler));
    ASSERT_TRUE(WaitForScreen(ScreenType::MoreGames));
    {
        // The inner block ends the capture before the second press. Comparing the whole list also
        // proves that the press logged exactly one information line.
        Engine::LogCapture log;
        ASSERT_TRUE(Press(OpenURL::ClickHandler));
        EXPECT_EQ(log.Texts(Engine::LogLevel::Information),
                  std::vector<std::string>{
                      "UrlOpener: would open https://store.example/maker (no browser in this run)"});
    }
    // With the system's handler installed, the address goes to it instead.
    std::vector<std::string> opened;
    Engine::UrlOpener::Install([&opened](const std::string& url) {
        opened.push_back(url);
        return Base::Success();
    });
    ASSERT_TRUE(Press(OpenURL::ClickHandler));
    // One entry means one call for one press, with the address passed on unchanged.
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/maker"});
    PressBackKey();
    Settle();
    EXPECT_EQ(CurrentType(), ScreenType::MainMenu);
}

TEST_F(MoreGamesScreenTest, WithoutAStorePageThereIsNoButton) {
    UseStorePage("");
    StartGame(ScreenType::MoreGames);
    // The button is looked up by its click handler, so null means that nothing in the window opens
    // the page; the close button must still work.
    EXPECT_EQ(Engine::Button::Find(CurrentWindow(), OpenURL::ClickHandler), nullptr);
    ASSERT_TRUE(Press(MoreGamesScreen::CloseHandler));
}

}  // namespace
}  // namespace UiTesting
