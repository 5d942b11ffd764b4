#pragma once
// PauseScreen ("Pause"): shown over a round (its pause button, the back key, the app going to the
// background). It shows the rule in force, its character and the time left; Continue (also the back key) goes
// back to the round as it was, Options opens the options, Exit ends the game (its saved progress stays
// stored, so the next start offers to continue it) and goes to the main menu. Each button acts once per
// visit. On a short display (16:9) the time stands beside the character, so the character stays large.
// On builds that carry the debug tools (debug_build.h) their panel takes the character's place.
#include <memory>
#include <vector>

#include "engine/runtime/object.h"
#include "ui/screen_base.h"

namespace Engine {
class Text;
}

namespace Maivor::UI {

struct Theme;
class TimerBase;

class PauseScreen : public ScreenBase {
  public:
    static constexpr const char* ContinueHandler = "PauseScreen.Continue";
    static constexpr const char* ExitHandler = "PauseScreen.Exit";
    static constexpr const char* OptionsHandler = "PauseScreen.ShowOptions";

    // character: shows the character of the rule in force (hidden when there is none).
    PauseScreen(Engine::Object& debugContainer, Engine::Text& rule, std::vector<TimerBase*> timers,
                Engine::Object& character)
        : _debugContainer(debugContainer), _rule(rule), _timers(std::move(timers)), _character(character) {}

    std::string_view Name() const override { return "Pause"; }
    void Back() override { Continue(); }

    void Continue();
    void Exit();
    void ShowOptions();

  protected:
    void OnEnable() override;

  private:
    Engine::Object& _debugContainer;
    Engine::Text& _rule;
    std::vector<TimerBase*> _timers;
    Engine::Object& _character;
};

std::unique_ptr<Engine::Object> BuildPauseScreen(const Theme& theme);

}  // namespace Maivor::UI
