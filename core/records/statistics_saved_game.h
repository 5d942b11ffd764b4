#pragma once
// A saved game that reports every ended round, won or lost, to the game statistics.
#include "core/records/saved_game.h"

namespace Maivor::Core {

class StatisticsSavedGame : public SavedGame {
  public:
    void Init(const std::vector<const Core::RoundBox*>& roundBoxes, const GameConfig& config) override;
    GameActResult TryAct(PlayerAction action, int cardX, int cardY) override;
    bool Update(float deltaTime) override;

  private:
    void CheckCompletion();
};

}  // namespace Maivor::Core
