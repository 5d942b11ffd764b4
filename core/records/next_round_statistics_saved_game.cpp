#include "core/records/next_round_statistics_saved_game.h"

#include "engine/runtime/log.h"

namespace Maivor::Core {

NextRoundStatisticsSavedGame* NextRoundStatisticsSavedGame::Current() {
    return dynamic_cast<NextRoundStatisticsSavedGame*>(Game::Current());
}

void NextRoundStatisticsSavedGame::Init(const std::vector<const Core::RoundBox*>& roundBoxes,
                                        const GameConfig& config) {
    _nextRoundRandomState = Engine::Random::State();
    _nextRuleGame = std::make_unique<Game>();
    _nextRuleGame->Init(roundBoxes, config);
    StatisticsSavedGame::Init(roundBoxes, config);
    _nextRoundRandomState = Engine::Random::State();
    AdvanceHiddenGame();
}

void NextRoundStatisticsSavedGame::AdvanceHiddenGame() {
    _nextRound = _nextRuleGame->NextRound(RoundChoices{});
}

RoundChoices NextRoundStatisticsSavedGame::NextRound(RoundChoices choices) {
    // A recorded round (a replayed one, even when its box index stayed -1 because the chain had ended).
    if (choices.RoundIndex != -1 || Replaying()) {
        const RoundChoices made = SavedGame::NextRound(choices);
        _nextRuleGame->NextRound(made);
        return made;
    }
    if (_nextRuleGame->RoundIndex != RoundIndex + 1) {
        Engine::Log::Error("_nextRuleGame.RoundIndex != RoundIndex + 1");
    } else if (choices.RuleIndex == -1 && choices.DescriptionIndex == -1 && choices.RandomRoundIndex == -1) {
        // The real game takes the hidden game's choices as recorded ones. Drawing them again from the same
        // generator state would not do: the games differ in state that draws (the real game has paid out
        // surplus time at the end of the round before; the hidden game, which wins no rounds, pays it
        // while it prepares the round), so equal draws are not guaranteed.
        choices = _nextRound;
    }
    // The real game starts from the generator state the hidden game started from, so what it draws while
    // preparing the round follows the same sequence whichever game prepares it first.
    Engine::Random::SetState(_nextRoundRandomState);
    const RoundChoices made = SavedGame::NextRound(choices);
    _nextRoundRandomState = Engine::Random::State();
    AdvanceHiddenGame();
    return made;
}

const Core::Rule* NextRoundStatisticsSavedGame::NextRule() const {
    return _nextRuleGame->Rule();
}

TableGenerationData NextRoundStatisticsSavedGame::GetTableGenerationDataForNextRound() const {
    return _nextRuleGame->GetTableGenerationData();
}

}  // namespace Maivor::Core
