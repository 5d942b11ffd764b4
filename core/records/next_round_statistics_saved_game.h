#pragma once
// The game the screens create: a statistics saved game that keeps a hidden plain game one round ahead, so the
// seed search can look for the next round's table while the current round is played.
//
// The real game prepares each round with the hidden game's choices (box, rule, wording, random round), so the
// round it plays is the round that was searched for; before it does, the global generator is set back to the
// state the hidden game prepared that round from.
#include <memory>

#include "core/records/statistics_saved_game.h"
#include "core/rules/next_round_source.h"
#include "engine/runtime/random.h"

namespace Maivor::Core {

class NextRoundStatisticsSavedGame : public StatisticsSavedGame, public NextRoundSource {
  public:
    static NextRoundStatisticsSavedGame* Current();

    void Init(const std::vector<const Core::RoundBox*>& roundBoxes, const GameConfig& config) override;
    RoundChoices NextRound(RoundChoices choices) override;
    using Game::NextRound;

    const Core::Rule* NextRule() const override;
    TableGenerationData GetTableGenerationDataForNextRound() const override;
    const Game& NextRuleGame() const { return *_nextRuleGame; }

  private:
    void AdvanceHiddenGame();

    std::unique_ptr<Game> _nextRuleGame;
    RoundChoices _nextRound;  // the choices the hidden game made for its round
    Engine::RandomState _nextRoundRandomState;
};

}  // namespace Maivor::Core
