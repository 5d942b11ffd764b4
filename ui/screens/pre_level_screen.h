#pragma once
// PreLevelScreen ("Pre Level"): the screen before every round. It starts a new game when none is running
// (or the last one is over), shows the round's new rule with its number, its department's notice and its
// character, and starts the round: the table comes from the seed the table generator found while the
// player read the rule, waiting up to MaxTableGenerationWaitTime for it.
#include <memory>
#include <string_view>

#include "ui/screen_base.h"

namespace Engine {
class Object;
class Text;
}  // namespace Engine

namespace Maivor::Core {
class Game;
class GameConfig;
class TableGenerator;
}  // namespace Maivor::Core

namespace Maivor::UI {

struct Theme;

class PreLevelScreen : public ScreenBase {
  public:
    static constexpr float MaxTableGenerationWaitTime = 3.0f;  // seconds of real time
    static constexpr float GeneratingDotsInterval = 0.3f;
    static constexpr int MaxGeneratingDots = 3;
    static constexpr std::string_view HowToPlayShownKey = "Maivor.HowToPlayShown";
    static constexpr std::string_view StartClickName = "PreLevelScreen.StartClick";

    struct Parts {
        Engine::Text* RoundIndexText = nullptr;
        Engine::Text* RuleText = nullptr;
        Engine::Text* DepartmentNotice = nullptr;
        Engine::Text* GeneratingText = nullptr;
        // The configuration of new games; none: the game's own (GameAssets).
        const Core::GameConfig* Config = nullptr;
    };

    explicit PreLevelScreen(Parts parts) : _parts(parts) {}

    std::string_view Name() const override { return "Pre Level"; }

    void StartClick();
    bool IsStarting() const { return _startRoutine.IsRunning(); }
    const Parts& GetParts() const { return _parts; }

  protected:
    void OnEnable() override;

  private:
    // Creates the current game when none is running; false when that failed (the main menu follows).
    bool EnsureGame();
    Engine::Routine ReturnToMenu();
    Engine::Routine ShowHowToPlay();
    Engine::Routine CharacterSounds();
    // Not `Start()`: that name is the component lifecycle's.
    Engine::Routine StartRound(Core::TableGenerator* generator, Core::Game* game);

    Parts _parts;
    Engine::RoutineHandle _startRoutine;
    bool _howToPlaySkipNoted = false;
};

std::unique_ptr<Engine::Object> BuildPreLevelScreen(const Theme& theme);

}  // namespace Maivor::UI
