#include "core/records/saved_game.h"

#include <stdexcept>

#include "engine/runtime/log.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "framework/utility/base64.h"

namespace Maivor::Core {

using Denovra::Utility::EncryptedPlayerPrefs;

SavedGame* SavedGame::Current() {
    return dynamic_cast<SavedGame*>(Game::Current());
}

bool SavedGame::ProgressSaved() {
    if (!EncryptedPlayerPrefs::HasKey(ActionsKey) || !EncryptedPlayerPrefs::HasKey(SaveVersionKey))
        return false;
    const auto version = EncryptedPlayerPrefs::GetObject<std::string>(SaveVersionKey);
    return version.Value && *version.Value == CurrentSaveVersion;
}

void SavedGame::SetGameSave(const std::string& text) {
    if (!EncryptedPlayerPrefs::SetObject<std::string>(ActionsKey, text).Ok() ||
        !EncryptedPlayerPrefs::SetObject<std::string>(SaveVersionKey, std::string(CurrentSaveVersion)).Ok())
        Engine::Log::Error("The game could not be saved");
}

void SavedGame::ClearSavedState() {
    (void)EncryptedPlayerPrefs::DeleteKey(ActionsKey);
}

std::string SavedGame::GenerateGameSave() const {
    return Denovra::Utility::ToBase64(GameActionSerializer::Serialize(_actions));
}

void SavedGame::Init(const std::vector<const Core::RoundBox*>& roundBoxes, const GameConfig& config) {
    const auto stored = ProgressSaved() ? EncryptedPlayerPrefs::GetObject<std::string>(ActionsKey)
                                        : Denovra::Utility::PrefsRead<std::string>{};
    if (!stored.Value) return Game::Init(roundBoxes, config);
    const auto bytes = Denovra::Utility::FromBase64(*stored.Value);
    if (!bytes) throw std::runtime_error("The saved game is not valid Base64 text");
    GameActionList loaded = GameActionSerializer::Deserialize(*bytes);
    Game::Init(roundBoxes, config);
    if (loaded.empty()) return;
    Replay(loaded);
    _actions = std::move(loaded);
}

void SavedGame::Replay(GameActionList& actions) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
        GameAction& action = *actions[i];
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
                NextRound(next.RoundIndex, next.RuleIndex, next.DescriptionIndex, next.RandomRoundIndex);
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
    _actions.push_back(std::move(record));
    const GameActResult result = Game::TryAct(action, cardX, cardY);
    if (State == GameState::LostByAction) ClearSavedState();
    return result;
}

bool SavedGame::Update(float deltaTime) {
    if (!Game::Update(deltaTime)) return false;
    if (!_actions.empty() && _actions.back()->ActionType() == GameAction::Type::UpdateAction) {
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
    if (CanWatchAd()) _actions.push_back(std::make_unique<SaveMeAction>());
    Game::SaveMe();
}

void SavedGame::NextRound(int& roundIndex, int& ruleIndex, int& descriptionIndex, int& randomRoundIndex) {
    _actions.push_back(std::make_unique<NextRoundAction>());
    auto& record = static_cast<NextRoundAction&>(*_actions.back());
    Game::NextRound(roundIndex, ruleIndex, descriptionIndex, randomRoundIndex);
    record.RoundIndex = roundIndex;
    record.RuleIndex = ruleIndex;
    record.DescriptionIndex = descriptionIndex;
    record.RandomRoundIndex = randomRoundIndex;
}

void SavedGame::GenerateTable(int tableSeed) {
    _actions.push_back(std::make_unique<GenerateTableAction>());
    auto& record = static_cast<GenerateTableAction&>(*_actions.back());
    Game::GenerateTable(tableSeed);
    record.TableSeed = tableSeed;
}

bool SavedGame::EndGame(int& roundIndex) {
    const bool won = Game::EndGame(roundIndex);
    if (State == GameState::WonWholeGame) ClearSavedState();
    return won;
}

}  // namespace Maivor::Core
