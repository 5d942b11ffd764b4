/*
 * Passes each call on to the saved game, then reports to the statistics once a change has left the
 * round no longer in play.
 */
#include "core/records/statistics_saved_game.h"

#include "core/records/game_statistics.h"

namespace Maivor::Core {

void StatisticsSavedGame::Init(const std::vector<const Core::RoundBox*>& roundBoxes,
                               const GameConfig& config) {
    GameStatistics::StartGame();
    SavedGame::Init(roundBoxes, config);
}

GameActResult StatisticsSavedGame::TryAct(PlayerAction action, int cardX, int cardY) {
    const GameActResult result = SavedGame::TryAct(action, cardX, cardY);
    if (result != GameActResult::NoAction) CheckCompletion();
    return result;
}

bool StatisticsSavedGame::Update(float deltaTime) {
    const bool moved = SavedGame::Update(deltaTime);
    if (moved) CheckCompletion();
    return moved;
}

// Callers ask only after a move or an act that did something, so idle updates do not report an
// ended round again.
void StatisticsSavedGame::CheckCompletion() {
    if (State != GameState::Playing) GameStatistics::RoundComplete();
}

}  // namespace Maivor::Core
