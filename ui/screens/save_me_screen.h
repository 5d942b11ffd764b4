#pragma once
// SaveMeScreen ("Save Me"): applies a continuation to the game and shows what the player now has: the
// round's time, its lives, and the rules in play, newest on top, with the one the table asks for now
// highlighted. Reached after an accepted offer to continue a lost round (closing goes back to the game)
// or from the bonus button after a won round (closing goes on to the next round's screen).
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/screen_base.h"

namespace Engine {
class Object;
}

namespace Maivor::UI {

class ErrorDisplay;
class SaveMeScreenRule;
class SpreadColumn;
struct Theme;
class TimerBase;

class SaveMeScreen : public ScreenBase {
  public:
    static constexpr std::string_view CloseClickName = "SaveMeScreen.CloseClick";

    struct Parts {
        float RuleSpacing = 16;
        std::vector<TimerBase*> Timers;
        ErrorDisplay* Tries = nullptr;
        // Builds one row (inactive template instance); the screen places and fills it.
        std::function<std::unique_ptr<Engine::Object>()> RuleTemplate;
        Engine::Object* RuleContainer = nullptr;
        // The screen's column and the group in it that holds the list under its caption: the group takes
        // the list's height, and a list taller than the room the column has for it is shrunk to fit.
        SpreadColumn* Layout = nullptr;
        Engine::Object* RulesGroup = nullptr;
    };

    explicit SaveMeScreen(Parts parts) : _parts(std::move(parts)) {}

    std::string_view Name() const override { return "Save Me"; }

    void CloseClick();
    void Back() override { CloseClick(); }

    // The rows of the last visit, top to bottom.
    const std::vector<SaveMeScreenRule*>& Rules() const { return _rules; }

  protected:
    void OnEnable() override;

  private:
    void BuildRules();

    Parts _parts;
    std::vector<Engine::Object*> _rows;
    std::vector<SaveMeScreenRule*> _rules;
};

std::unique_ptr<Engine::Object> BuildSaveMeScreen(const Theme& theme);

}  // namespace Maivor::UI
