#pragma once
// OptionsScreen ("Options"): the player's settings, reached from the main menu and from the pause screen.
// The sound, music, vibration and colour-blind switches flip their stored setting at once (and work even
// while the screen is leaving, without a sound of their own); each shows "options_on" or "options_off".
// The colour-blind mode puts each colour's mark on the cards. The language switch shows the first three
// letters of the current language's name ("Rus" for Russian) and opens the language choice. "About the
// game" under Close opens the info screen, which leads to the help and the authors. Close and the back key
// go back to the window that opened it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/object.h"
#include "ui/screen_base.h"

namespace Engine {
class Text;
}

namespace Maivor::UI {

struct Theme;

class OptionsScreen : public ScreenBase {
  public:
    static constexpr const char* CloseHandler = "OptionsScreen.CloseClick";
    static constexpr const char* SoundHandler = "OptionsScreen.SoundSwitchClick";
    static constexpr const char* MusicHandler = "OptionsScreen.MusicSwitchClick";
    static constexpr const char* VibroHandler = "OptionsScreen.VibroSwitchClick";
    static constexpr const char* LanguageHandler = "OptionsScreen.LanguageSwitchClick";
    static constexpr const char* ColorblindHandler = "OptionsScreen.ColorblindSwitchClick";
    static constexpr const char* AboutHandler = "OptionsScreen.AboutClick";
    // How many letters of the language's name the language switch shows.
    static constexpr int LanguageNameLetters = 3;

    struct Parts {
        Engine::Text* SoundSwitchText;
        Engine::Text* MusicSwitchText;
        Engine::Text* VibroSwitchText;
        Engine::Text* LanguageSwitchText;
        Engine::Text* ColorBlindSwitchText;
    };
    explicit OptionsScreen(Parts parts) : _parts(parts) {}

    std::string_view Name() const override { return "Options"; }
    void Back() override { CloseClick(); }

    // The first `letters` characters of a UTF-8 text (whole characters, not bytes).
    static std::string FirstLetters(std::string_view text, int letters);

    void CloseClick();
    void SoundSwitchClick();
    void MusicSwitchClick();
    void VibroSwitchClick();
    void LanguageSwitchClick();
    void ColorblindSwitchClick();
    // Opens the info screen (the game, its help and its authors).
    void AboutClick();

  protected:
    void OnEnable() override;

  private:
    void Refresh();

    Parts _parts;
};

std::unique_ptr<Engine::Object> BuildOptionsScreen(const Theme& theme);

}  // namespace Maivor::UI
