// The loading scene hands over to the main menu without the logo moving: on a tall phone and on a 16:9 one,
// the logo and what lies around it are the same pixels in the last loading frame and the first frame of
// the main menu, the real game scene loaded in between.
#include "app/startup/common/loading_scene.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/startup/common/scene_catalog.h"
#include "app/startup/game_scene.h"
#include "app/startup/startup_wiring.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tests/support/display_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/kit/logo.h"
#include "ui/screen_manager.h"

namespace AppTest {
namespace {

class LoadingSceneTest : public TestSupport::DisplayFixture {
  protected:
    void TearDown() override {
        Maivor::Common::ClearScenes();
        Denovra::Utility::EncryptedPlayerPrefs::Close();
        DisplayFixture::TearDown();
    }

    // The pixels of the logo's place on the canvas and a margin around it.
    std::vector<Engine::Color> LogoArea() {
        constexpr float Margin = 40;
        const float left = (1080 - Maivor::UI::MenuLogoWidth) / 2 - Margin,
                    top = Maivor::UI::MenuLogoTop - Margin;
        const Engine::Vector2 from = ToPixels({left, top});
        const Engine::Vector2 to = ToPixels({1080 - left, top + Maivor::UI::MenuLogoHeight + 2 * Margin});
        const int x = static_cast<int>(from.X), y = static_cast<int>(from.Y);
        return display->ReadPixels(x, y, static_cast<int>(to.X) - x, static_cast<int>(to.Y) - y);
    }
};

TEST_F(LoadingSceneTest, TheLogoStaysInPlaceWhenTheMainMenuTakesOver) {
    struct Case {
        int Width, Height;
    };
    for (const Case c : {Case{TallPhoneWidth, TallPhoneHeight}, Case{540, 960}}) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
        Open(c.Width, c.Height);
        TestSupport::TempFolder data{"loading"};
        ASSERT_EQ(Maivor::App::OpenStorage(data.Path(), std::nullopt).Error(), "");
        Maivor::App::GameSceneResources resources;
        Maivor::App::GameSceneSetup setup;
        setup.AssetFolder = MAIVOR_SOURCE_DIR "/assets";
        setup.DataDir = data.Path();
        setup.ProfileFile = MAIVOR_SOURCE_DIR "/settings/profile.json";
        setup.OpenAudioDevice = false;
        Maivor::App::RegisterGameScene(std::move(setup), resources);
        scene->Add(Maivor::Common::BuildLoadingScene());

        std::vector<Engine::Color> loading, menu;
        for (int frame = 0; frame < 300 && menu.empty(); ++frame) {
            Frame();
            const auto* screen = Maivor::UI::ScreenManager::CurrentScreen();
            (screen && screen->Type == Maivor::UI::ScreenType::MainMenu ? menu : loading) = LogoArea();
        }
        ASSERT_FALSE(menu.empty()) << "the main menu never came";
        ASSERT_EQ(loading.size(), menu.size());
        bool drawn = false;  // not one plain colour: the logo is there
        for (std::size_t i = 0; i < loading.size(); ++i) drawn = drawn || !(loading[i] == loading[0]);
        EXPECT_TRUE(drawn);
        std::size_t moved = 0;
        for (std::size_t i = 0; i < loading.size(); ++i) moved += loading[i] == menu[i] ? 0 : 1;
        EXPECT_EQ(moved, 0u) << "of " << loading.size() << " pixels around the logo";

        scene.reset();
        Maivor::Common::ClearScenes();
        Denovra::Utility::EncryptedPlayerPrefs::Close();
    }
}

}  // namespace
}  // namespace AppTest
