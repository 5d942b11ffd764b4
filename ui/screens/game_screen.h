#pragma once
// GameScreen ("Game"): where a round of the current game is played. It shows the table as a grid of
// cells, the rule to follow, the round's timers and the lives; turns taps on cells, detected shakes and
// sung notes, and the shake and sing buttons into acts on Game::Current(); advances the game's clock
// every frame while it is the current screen and no popup is up; answers each act with a green or red
// flash and a vibration; and when play ends runs the end sequence: the post-level screen after a won
// round, the results screen and a win message after the whole game, and after a loss the offer to
// continue or the crash effect followed by the results screen.
//
// The screen keeps no game state of its own beyond the flags below; everything it shows it reads from
// the game. The automatic player acts through the same static TryAct.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/rules/player_action.h"
#include "engine/runtime/event.h"
#include "engine/runtime/object.h"
#include "engine/runtime/ref.h"
#include "ui/effects/crash_animation.h"
#include "ui/screen_base.h"
#include "ui/window_types.h"

namespace Engine {
class Animator;
}

namespace Maivor::UI {

struct Theme;
class CellGrid;
class CrashAnimation;
class ErrorDisplay;
class RuleDisplay;
class ShakeDetector;
class SingDetector;
class TimerBase;

class GameScreen : public ScreenBase {
  public:
    static constexpr float MinShakeSetTime = 0.25f;  // seconds of engine time between two shake acts
    static constexpr float SaveMeResumeDelay = 1;    // seconds after the save-me screen is shown
    // The buttons' handlers, for test scripts and the automatic player.
    static constexpr const char* PauseHandler = "GameScreen.PauseClick";
    static constexpr const char* ShakeHandler = "GameScreen.Shake";
    static constexpr const char* SingHandler = "GameScreen.Sing";

    // The values of the screen that are left to configuration.
    struct Settings {
        float WarningSoundTime = 5;  // seconds left when the timer warning sounds
        float GameEndDelay = 1.2f;
        float PreSaveMeDelay = 1;
        float PostSaveMeDelay = 0.35f;
    };

    struct Parts {
        CellGrid* Grid = nullptr;
        ErrorDisplay* Lives = nullptr;
        Engine::Object* SingButton = nullptr;
        Engine::Object* ShakeButton = nullptr;
        // The grid's room above the bottom edge: clear of the shake and sing buttons while they show, and
        // down to the margin when they are hidden, so a table of taps only gets their room too.
        float GridBottomWithButtons = 0;
        float GridBottomAlone = 0;
        Engine::Animator* FlashAnimator = nullptr;
        RuleDisplay* Rule = nullptr;
        ShakeDetector* Shake = nullptr;
        SingDetector* Sing = nullptr;
        std::vector<TimerBase*> Timers;
        // Builds the crash effect; it is placed beside the screen.
        std::function<std::unique_ptr<Engine::Object>()> CrushAnimationTemplate;
    };

    GameScreen(Parts parts, Settings settings) : _parts(std::move(parts)), _settings(settings) {}

    std::string_view Name() const override { return "Game"; }
    bool PlaySound() const override { return false; }
    Engine::Promise<void> PlayHideAnimation(bool& skipNextScreenAnimation) override;
    void Back() override;

    // The one game screen while it is enabled, or nullptr.
    static GameScreen* Instance() { return _instance; }

    static Core::GameActResult TryAct(Core::PlayerAction action, int cardX, int cardY);
    void Sing();
    void Shake();
    void PauseClick();
    static void Flash(bool success);
    void ShowScreenWithCrush(ScreenType type);
    // The rule line: the rule in force, or "Follow rule N" for an earlier rule the player must remember.
    static std::string RuleText();

    bool Finished() const { return _finished; }
    const Settings& GetSettings() const { return _settings; }
    CellGrid* Grid() const { return _parts.Grid; }
    RuleDisplay* Rule() const { return _parts.Rule; }
    Engine::Object* ShakeButton() const { return _parts.ShakeButton; }
    // The detectors listen while the screen is shown.
    ShakeDetector* Shaker() const { return _parts.Shake; }
    SingDetector* Singer() const { return _parts.Sing; }
    ErrorDisplay* Lives() const { return _parts.Lives; }
    bool CrashRunning() const { return _crushAnimation.Get() != nullptr; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    Engine::Routine EndSequence();
    Engine::Routine CrushSequence(ScreenType type);
    Engine::Routine ClearFinishedLater();
    bool CanPlay() const;
    void LeaveForPause();

    static inline GameScreen* _instance = nullptr;
    Parts _parts;
    Settings _settings;
    bool _finished = false;
    double _shakeSetTime = -1e9;
    bool _wasSinging = false;
    Engine::ComponentRef<CrashAnimation> _crushAnimation;
};

std::unique_ptr<Engine::Object> BuildGameScreen(const Theme& theme);

}  // namespace Maivor::UI
