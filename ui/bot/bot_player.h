#pragma once
// BotPlayer: plays the game by itself in development runs, so long runs through many rounds can be
// watched and tested. It follows the screens once per frame and, when a screen or popup appears, starts
// that window's task: on the pre-level screen it presses start, on the game screen it taps the cards the
// rule in force names (now and then a wrong card, or it waits until the round is lost), shakes or sings
// when the rule asks for it, and after a won round it presses on. It acts through the player's own entry
// points: a cell's click handler, GameScreen::TryAct, PreLevelScreen::StartClick and
// PostLevelScreen::NextStageClick. Outside development runs it does nothing; at speed 0 it only watches.
// Its random choices (when to misclick or wait, which card) come from the global generator.
#include <memory>
#include <vector>

#include "engine/runtime/component.h"
#include "ui/bot/bot_settings.h"
#include "ui/window_types.h"

namespace Maivor::Core {
class Rule;
class Game;
}  // namespace Maivor::Core

namespace Maivor::UI {

class Cell;

class BotPlayer final : public Engine::Component {
  public:
    static constexpr float PreLevelScreenDelay = 2;
    static constexpr float PostLevelScreenDelay = 2;
    static constexpr float DefaultCardClickInterval = 0.2f;
    static constexpr float MinCardClickInterval = 0.05f;

    explicit BotPlayer(BotSettings settings = {});
    ~BotPlayer() override;

    static BotPlayer* Instance() { return _instance; }

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    bool Enabled() const;
    // Seconds between two acts: the interval at speed 1 divided by the speed, never under 0.05.
    float CardClickInterval() const;
    float MisclickChance() const { return _misclickChance; }
    float TimeOutChance() const { return _timeOutChance; }
    // The bot's copy of the game's rules, kept in step on every pre-level screen.
    const std::vector<std::unique_ptr<Core::Rule>>& Rules() const { return _rules; }
    bool InGame() const { return _inGame; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void StartScreenTask(ScreenType type);
    void StartPopupTask(PopupType type);
    void FollowRules(const Core::Game& game);
    Engine::Routine PreLevelTask();
    Engine::Routine PostLevelTask();
    Engine::Routine GameTask();
    // Ends the game-screen task: clears the running mark.
    void EndGameTask() { _inGame = false; }
    // Whether the cell's card is one the rule names (and the table holds it).
    bool Satisfies(const Cell& cell, const Core::Rule& rule, const Core::Game& game) const;
    void TapRandom(const std::vector<Cell*>& cells);

    inline static BotPlayer* _instance = nullptr;

    float _preLevelScreenDelay = PreLevelScreenDelay;
    float _postLevelScreenDelay = PostLevelScreenDelay;
    float _cardClickInterval = DefaultCardClickInterval;
    float _misclickChance;
    float _timeOutChance;
    float _speed;
    std::vector<std::unique_ptr<Core::Rule>> _rules;
    bool _inGame = false;
    ScreenType _previousScreen = ScreenType::None;
    PopupType _previousPopup = PopupType::None;
    // Kept between acts, so an act reuses them instead of allocating.
    std::vector<Cell*> _cells;
    std::vector<Cell*> _choices;
};

}  // namespace Maivor::UI
