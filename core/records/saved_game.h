#pragma once
// A game that records every call that changes it into an action log, stores the log (at the end of each won
// round, by the screen after it), and rebuilds itself from a stored log when it is initialised.
#include <string>

#include "base/result.h"
#include "core/play/game.h"
#include "core/records/game_action.h"

namespace Maivor::Core {

class SavedGame : public Game {
  public:
    static constexpr const char* ActionsKey = "Game.Actions";
    static constexpr const char* SaveVersionKey = "bnf03n92nt975bckn48xhwond8";
    static constexpr const char* CurrentSaveVersion = "1";

    // The current game if it is a saved game, else nullptr.
    static SavedGame* Current();
    // A log that loads is stored, with the current save version.
    static bool ProgressSaved();
    static void SetGameSave(const std::string& text);
    static void ClearSavedState();
    // Takes the stored log out of play but keeps it among the entries set aside, for support: for a log
    // that cannot be continued. When it cannot be kept it is deleted, and the error says why it was not kept.
    static Base::Result<void> SetAsideSavedState();

    // The Base64 text of the whole log.
    std::string GenerateGameSave() const;
    void SaveState() const { SetGameSave(GenerateGameSave()); }
    const GameActionList& Actions() const { return _actions; }

    // Replays a stored log. Throws std::runtime_error on a log that cannot be read (not Base64, "Unknown
    // action type", cut short) or that the game could not have recorded (an act before its table, ...); the
    // caller then clears the stored log and starts a new game.
    void Init(const std::vector<const Core::RoundBox*>& roundBoxes, const GameConfig& config) override;
    GameActResult TryAct(PlayerAction action, int cardX, int cardY) override;
    bool Update(float deltaTime) override;
    void SaveMe() override;
    RoundChoices NextRound(RoundChoices choices) override;
    void GenerateTable(int tableSeed) override;
    EndGameOutcome EndGame(int roundIndex) override;
    using Game::NextRound;

  protected:
    // True while Init replays a stored log: every call then comes from the log, not from the player.
    bool Replaying() const { return _replaying; }

  private:
    void Replay(GameActionList& actions);
    void CheckReplayable(const GameAction& action) const;
    void CheckReplayedRound() const;

    GameActionList _actions;
    bool _replaying = false;
};

}  // namespace Maivor::Core
