// The options screen on the game's windows: each switch flips its stored setting and shows it, the
// language switch names the language and leads to the language choice, and close goes back to whichever
// window opened the options.
#include "ui/screens/options_screen.h"

#include "framework/device/vibrator.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tests/ui/window_fixture.h"
#include "ui/common/color_blind_mode.h"
#include "ui/common/sound_controller.h"
#include "ui/screens/info_screen.h"
#include "ui/screens/language_screen.h"
#include "ui/screens/main_screen.h"
#include "ui/screens/pause_screen.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;
using Denovra::Utility::EncryptedPlayerPrefs;
using Denovra::Utility::Vibrator;
using Maivor::Common::ColorBlindMode;
using Maivor::Common::SoundController;

class OptionsScreenTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        Vibrator::Reset();  // its switch is cached from the last test's folder
    }
    void TearDown() override {
        Vibrator::Reset();
        WindowFixture::TearDown();
    }
    void OpenFromMenu() {
        StartGame();
        ASSERT_TRUE(Press(MainScreen::OptionsHandler));
        ASSERT_TRUE(WaitForScreen(ScreenType::Options));
    }
    // The value shown on the switch row whose label reads `label`.
    std::string SwitchText(std::string_view label) {
        Engine::Object& window = CurrentWindow();
        for (Engine::Object* row : Rows(window)) {
            std::string rowLabel, value;
            for (std::size_t i = 0; i < row->ChildCount(); ++i) {
                const Engine::Text* text = row->Child(i).GetComponent<Engine::Text>();
                if (!text) continue;
                (row->Child(i).Name() == "Label" ? rowLabel : value) = text->Content();
            }
            if (rowLabel == label) return value;
        }
        return "no row " + std::string(label);
    }
    static std::vector<Engine::Object*> Rows(Engine::Object& object) {
        std::vector<Engine::Object*> rows;
        if (object.Name().rfind("Toggle ", 0) == 0) rows.push_back(&object);
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            for (Engine::Object* row : Rows(object.Child(i))) rows.push_back(row);
        return rows;
    }
};

TEST_F(OptionsScreenTest, EachSwitchFlipsItsStoredSettingAndShowsIt) {
    struct Case {
        const char* Handler;
        const char* Label;
        std::string_view Key;
        bool (*Read)();
    };
    const Case cases[] = {
        {OptionsScreen::SoundHandler, "Sound", SoundController::EnableSoundKey,
         &SoundController::EnableSound},
        {OptionsScreen::MusicHandler, "Music", SoundController::EnableMusicKey,
         &SoundController::EnableMusic},
        {OptionsScreen::VibroHandler, "Vibration", Vibrator::VibrationKey, &Vibrator::Enabled},
        {OptionsScreen::ColorblindHandler, "Colour-blind mode", ColorBlindMode::Key,
         &ColorBlindMode::Enabled},
    };
    OpenFromMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        // Sound, music and vibration are on until switched off; the colour-blind mode is off until on.
        const bool initial = c.Read();
        EXPECT_EQ(initial, c.Key != ColorBlindMode::Key);
        for (const bool on : {!initial, initial}) {
            EXPECT_EQ(SwitchText(c.Label), on ? "Off" : "On");  // still showing the state before the press
            ASSERT_TRUE(Press(c.Handler));
            EXPECT_EQ(c.Read(), on);
            EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<int>(c.Key, -1), on ? 1 : 0);
            EXPECT_EQ(SwitchText(c.Label), on ? "On" : "Off");
        }
    }
    EXPECT_EQ(CurrentType(), ScreenType::Options);
}

TEST_F(OptionsScreenTest, ASettingSwitchedOffIsShownOffTheNextTime) {
    SoundController::SetEnableMusic(false);
    OpenFromMenu();
    EXPECT_EQ(SwitchText("Music"), "Off");
    EXPECT_EQ(SwitchText("Sound"), "On");
}

TEST_F(OptionsScreenTest, TheLanguageSwitchShowsThreeLettersAndLeadsToTheLanguageChoice) {
    SetLanguage("Russian");
    OpenFromMenu();
    EXPECT_EQ(SwitchText("Язык"), "Rus");
    ASSERT_TRUE(Press(OptionsScreen::LanguageHandler));
    ASSERT_TRUE(WaitForScreen(ScreenType::Language));
    ASSERT_TRUE(Press(std::string(LanguageScreen::SetLanguageHandler) + " English"));
    ASSERT_TRUE(Press(LanguageScreen::CloseHandler));
    ASSERT_TRUE(WaitForScreen(ScreenType::Options));
    // Shown afresh in the language just chosen.
    EXPECT_EQ(SwitchText("Language"), "Eng");
    EXPECT_EQ(SwitchText("Sound"), "On");
}

TEST_F(OptionsScreenTest, FirstLettersCountCharactersNotBytes) {
    EXPECT_EQ(OptionsScreen::FirstLetters("English", 3), "Eng");
    EXPECT_EQ(OptionsScreen::FirstLetters("Русский", 3), "Рус");
    EXPECT_EQ(OptionsScreen::FirstLetters("De", 3), "De");
    EXPECT_EQ(OptionsScreen::FirstLetters("", 3), "");
}

TEST_F(OptionsScreenTest, CloseAndTheBackKeyGoBackToTheWindowThatOpenedIt) {
    OpenFromMenu();
    ASSERT_TRUE(Press(OptionsScreen::CloseHandler));
    Frame();
    Press(OptionsScreen::CloseHandler);  // a second tap while leaving does nothing
    Settle();
    EXPECT_EQ(CurrentType(), ScreenType::MainMenu);
    EXPECT_EQ(manager->ScreenStack().size(), 1u);

    ScreenManager::ShowScreen(ScreenType::Pause);
    ASSERT_TRUE(WaitForScreen(ScreenType::Pause));
    ASSERT_TRUE(Press(PauseScreen::OptionsHandler));
    ASSERT_TRUE(WaitForScreen(ScreenType::Options));
    PressBackKey();
    Settle();
    EXPECT_EQ(CurrentType(), ScreenType::Pause);
}

// The credits are where a player looks for them: Options, "About the game", then the authors; each back
// step returns the way it came.
TEST_F(OptionsScreenTest, AboutTheGameLeadsToTheInfoScreenAndFromThereToTheAuthors) {
    OpenFromMenu();
    ASSERT_TRUE(Press(OptionsScreen::AboutHandler));
    Frame();
    Press(OptionsScreen::AboutHandler);  // a second tap while leaving does nothing
    ASSERT_TRUE(WaitForScreen(ScreenType::Info));
    ASSERT_TRUE(Press(InfoScreen::AuthorsHandler));
    ASSERT_TRUE(WaitForScreen(ScreenType::Authors));
    PressBackKey();
    ASSERT_TRUE(WaitForScreen(ScreenType::Info));
    ASSERT_TRUE(Press(InfoScreen::BackHandler));
    ASSERT_TRUE(WaitForScreen(ScreenType::Options));
    EXPECT_EQ(manager->ScreenStack().size(), 2u);  // the menu and the options
}

}  // namespace
}  // namespace UiTesting
