#pragma once
// MainScreen ("Main Screen"): the first screen after start-up. Start goes on to the profile when the
// player has none yet, else to a new game, offering first to continue the saved one; the back key asks
// whether to quit. The other buttons lead to windows of their own; a button whose window this game does
// not build stays hidden.
#include <memory>

#include "engine/runtime/object.h"
#include "ui/screen_base.h"
#include "ui/window_types.h"

namespace Maivor::UI {

struct Theme;

class MainScreen : public ScreenBase {
  public:
    static constexpr const char* StartHandler = "MainScreen.StartClick";
    static constexpr const char* StatusHandler = "MainScreen.StatusClick";
    static constexpr const char* OptionsHandler = "MainScreen.OptionsClick";
    static constexpr const char* MoreGamesHandler = "MainScreen.MoreGamesClick";
    static constexpr const char* InfoHandler = "MainScreen.InfoClick";
    static constexpr const char* FeedbackHandler = "MainScreen.FeedbackClick";

    // startWaitingText: shown while the screen waits for start, hidden once start proceeds.
    explicit MainScreen(Engine::Object* startWaitingText) : _startWaitingText(startWaitingText) {}

    std::string_view Name() const override { return "Main Screen"; }
    void Back() override;

    void StartClick();
    void StatusClick();
    void OptionsClick();
    void MoreGamesClick();
    void InfoClick();
    void FeedbackClick();

  protected:
    void OnEnable() override;

  private:
    Engine::Routine SetMenuSoundNextFrame();
    // Not the lifecycle's Start(): the start button's routine.
    Engine::Routine StartGame();
    void Open(ScreenType screen);

    Engine::Object* _startWaitingText;
};

std::unique_ptr<Engine::Object> BuildMainScreen(const Theme& theme);

}  // namespace Maivor::UI
