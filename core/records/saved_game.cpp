/*
 * Records the calls that change a game in an action log and rebuilds a game by running a stored
 * log through the same calls. TryAct, Update, SaveMe, NextRound and GenerateTable each wrap the
 * base game's method and add a record; GenerateGameSave turns the log into Base64 text, and
 * SetGameSave stores such a text. Init decodes a stored log and replays it, checking each action
 * against the state reached so far. A lost or wholly won game deletes the stored log, while the
 * log in memory stays.
 */
#include "core/records/saved_game.h"

#include <cmath>
#include <stdexcept>

#include "engine/runtime/log.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "framework/utility/base64.h"

namespace Maivor::Core {

using Denovra::Utility::EncryptedPlayerPrefs;

// Null when there is no current game or it is of another kind.
SavedGame* SavedGame::Current() {
    return dynamic_cast<SavedGame*>(Game::Current());
}

bool SavedGame::ProgressSaved() {
    // Both keys are needed: the log and the version it was saved under.
    if (!EncryptedPlayerPrefs::HasKey(ActionsKey) || !EncryptedPlayerPrefs::HasKey(SaveVersionKey))
        return false;
    const std::optional<std::string> version =
        EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>(SaveVersionKey);
    if (!version || *version != CurrentSaveVersion) return false;
    // The log itself must load: one damaged on the disk is set aside (and logged) here, so the player is
    // not offered a game that cannot be continued.
    return EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>(ActionsKey).has_value();
}

void SavedGame::SetGameSave(const std::string& text) {
    // The version is written only after the log was stored; a failure of either gives the same
    // message.
    if (!EncryptedPlayerPrefs::SetObject<std::string>(ActionsKey, text).Ok() ||
        !EncryptedPlayerPrefs::SetObject<std::string>(SaveVersionKey, std::string(CurrentSaveVersion)).Ok())
        Engine::Log::Error("The game could not be saved");
}

// The version key stays, but without the log ProgressSaved is false anyway.
void SavedGame::ClearSavedState() {
    (void)EncryptedPlayerPrefs::DeleteKey(ActionsKey);
}

Base::Result<void> SavedGame::SetAsideSavedState() {
    Base::Result<void> setAside = EncryptedPlayerPrefs::SetAside(ActionsKey);
    // A log that cannot be set aside is deleted instead, and the caller still gets the error of
    // the first attempt.
    if (!setAside) ClearSavedState();
    return setAside;
}

std::string SavedGame::GenerateGameSave() const {
    return Denovra::Utility::ToBase64(GameActionSerializer::Serialize(_actions));
}

void SavedGame::Init(const std::vector<const Core::RoundBox*>& roundBoxes, const GameConfig& config) {
    const std::optional<std::string> stored =
        ProgressSaved() ? EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>(ActionsKey) : std::nullopt;
    if (!stored) return Game::Init(roundBoxes, config);
    // Decoding comes before the base Init, so unreadable data throws before the game is set up.
    const auto bytes = Denovra::Utility::FromBase64(*stored);
    if (!bytes) throw std::runtime_error("The saved game is not valid Base64 text");
    GameActionList loaded = GameActionSerializer::Deserialize(*bytes);
    Game::Init(roundBoxes, config);
    if (loaded.empty()) return;
    // The flag marks calls that come from a log; every way out of the replay lowers it again.
    _replaying = true;
    try {
        Replay(loaded);
    } catch (const std::logic_error& error) {  // a recorded index or cell outside what the game offers
        _replaying = false;
        throw std::runtime_error(std::string("The saved game is damaged: ") + error.what());
    } catch (...) {
        _replaying = false;
        throw;
    }
    _replaying = false;
    // The replayed calls have recorded themselves in _actions as well. The loaded log replaces
    // those copies, and later actions are appended to it.
    _actions = std::move(loaded);
}

// A stored log is outside input: an action that the recorded game could not have made (an act before any
// table exists, a save-me that reopens a lost round without a table, a table before any round) makes the
// rebuild fail instead of reaching the game with state it needs and does not have.
void SavedGame::CheckReplayable(const GameAction& action) const {
    const auto refuse = [](const std::string& what) {
        throw std::runtime_error("The saved game is damaged: " + what);
    };
    switch (action.ActionType()) {
        case GameAction::Type::TryActAction:
            if (!Table) refuse("an act comes before the round's table");
            break;
        case GameAction::Type::UpdateAction: {
            const float deltaTime = static_cast<const UpdateAction&>(action).DeltaTime;
            // The finite test also catches NaN, for which the comparison with zero is false.
            if (!std::isfinite(deltaTime) || deltaTime < 0) refuse("a frame time is not a time");
            break;
        }
        case GameAction::Type::SaveMeAction:
            // Only a save-me that would continue a lost round is refused here; in other states it
            // goes on to SaveMe.
            if (!Table && CanWatchAd() &&
                (State == GameState::LostByTime || State == GameState::LostByAction))
                refuse("a save-me continues a lost round that has no table");
            break;
        case GameAction::Type::GenerateTableAction:
            if (Rules.empty()) refuse("a table comes before any round");
            break;
        case GameAction::Type::NextRoundAction:
        case GameAction::Type::CreateAction:
            break;
    }
}

// A recorded wording index is only read when the rule's texts are first shown; check it while replaying.
void SavedGame::CheckReplayedRound() const {
    if (Rules.empty()) return;
    const Core::Rule& rule = *Rules.back();
    const int index = rule.DescriptionIndex();
    // The sign is tested first, since a negative index would turn into a huge unsigned one. A rule
    // without descriptions has nothing to check.
    if (!rule.Descriptions.empty() &&
        (index < 0 || static_cast<std::size_t>(index) >= rule.Descriptions.size()))
        throw std::runtime_error("The saved game is damaged: description " + std::to_string(index) +
                                 " of rule " + rule.Name);
}

// Needs the base Init to have run. Each action is checked right before it runs, not all up front,
// because the check reads the state left by the actions before it.
void SavedGame::Replay(GameActionList& actions) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
        GameAction& action = *actions[i];
        CheckReplayable(action);
        switch (action.ActionType()) {
            case GameAction::Type::TryActAction: {
                auto& act = static_cast<TryActAction&>(action);
                TryAct(act.Action, act.CardX, act.CardY);
                break;
            }
            case GameAction::Type::UpdateAction:
                Update(static_cast<UpdateAction&>(action).DeltaTime);
                break;
            case GameAction::Type::SaveMeAction:
                SaveMe();
                break;
            case GameAction::Type::GenerateTableAction: {
                auto& generate = static_cast<GenerateTableAction&>(action);
                // The last table of a log is generated anew: the search picks its seed again.
                if (i + 1 == actions.size()) generate.TableSeed = -1;
                GenerateTable(generate.TableSeed);
                break;
            }
            case GameAction::Type::NextRoundAction: {
                auto& next = static_cast<NextRoundAction&>(action);
                // Choices recorded as -1 may be settled by the call, so the log takes over what
                // NextRound returned.
                next.SetChoices(NextRound(next.Choices()));
                CheckReplayedRound();
                break;
            }
            case GameAction::Type::CreateAction:
                break;
        }
    }
}

GameActResult SavedGame::TryAct(PlayerAction action, int cardX, int cardY) {
    auto record = std::make_unique<TryActAction>();
    record->Action = action;
    record->CardX = cardX;
    record->CardY = cardY;
    // Recorded before the base call, so the act stands in the log ahead of anything that call may
    // record.
    _actions.push_back(std::move(record));
    const GameActResult result = Game::TryAct(action, cardX, cardY);
    // The loss drops the stored log but not _actions, so a save-me can still be added to the same
    // log.
    if (State == GameState::LostByAction) ClearSavedState();
    return result;
}

bool SavedGame::Update(float deltaTime) {
    // An update for which the base game returns false leaves no record.
    if (!Game::Update(deltaTime)) return false;
    if (!_actions.empty() && _actions.back()->ActionType() == GameAction::Type::UpdateAction) {
        // Updates in a row merge into one record: 0.25 and then 0.5 become a single 0.75, so the
        // log does not grow with each frame.
        static_cast<UpdateAction&>(*_actions.back()).DeltaTime += deltaTime;
    } else {
        auto record = std::make_unique<UpdateAction>();
        record->DeltaTime = deltaTime;
        _actions.push_back(std::move(record));
    }
    if (State == GameState::LostByTime) ClearSavedState();
    return true;
}

void SavedGame::SaveMe() {
    // Asked before the base call runs, so the answer belongs to the state in which the save-me was
    // made.
    if (CanWatchAd()) _actions.push_back(std::make_unique<SaveMeAction>());
    Game::SaveMe();
}

RoundChoices SavedGame::NextRound(RoundChoices choices) {
    _actions.push_back(std::make_unique<NextRoundAction>());
    // The reference stays valid even if the list grows during the base call, because the list
    // holds pointers to the records.
    auto& record = static_cast<NextRoundAction&>(*_actions.back());
    const RoundChoices made = Game::NextRound(choices);
    record.SetChoices(made);
    return made;
}

void SavedGame::GenerateTable(int tableSeed) {
    _actions.push_back(std::make_unique<GenerateTableAction>());
    // The record takes its place before the base call and gets its seed after it, replacing the
    // default -1.
    auto& record = static_cast<GenerateTableAction&>(*_actions.back());
    Game::GenerateTable(tableSeed);
    record.TableSeed = tableSeed;
}

Game::EndGameOutcome SavedGame::EndGame(int roundIndex) {
    const EndGameOutcome outcome = Game::EndGame(roundIndex);
    // A game won to the end has nothing left to continue.
    if (State == GameState::WonWholeGame) ClearSavedState();
    return outcome;
}

}  // namespace Maivor::Core
