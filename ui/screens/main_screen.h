#pragma once
// MainScreen ("Main Screen"): the first screen after start-up. Start goes on to a new game, or offers to
// continue the saved one; the back key asks whether to quit.
#include <memory>

#include "engine/runtime/object.h"
#include "ui/screen_base.h"

namespace Maivor::UI {

struct Theme;

class MainScreen : public ScreenBase {
  public:
    static constexpr const char* StartHandler = "MainScreen.StartClick";

    explicit MainScreen(Engine::Object* startWaitingText) : _startWaitingText(startWaitingText) {}

    std::string_view Name() const override { return "Main Screen"; }
    void Back() override;

    void StartClick();

  protected:
    void OnEnable() override;

  private:
    Engine::Routine SetMenuSoundNextFrame();
    Engine::Routine StartGame();

    Engine::Object* _startWaitingText;
    Engine::RoutineHandle _starting;
};

std::unique_ptr<Engine::Object> BuildMainScreen(const Theme& theme);

}  // namespace Maivor::UI
