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
    _nextRound = {};
    _nextRuleGame->NextRound(_nextRound.RoundIndex, _nextRound.RuleIndex, _nextRound.DescriptionIndex,
                             _nextRound.RandomRoundIndex);
}

void NextRoundStatisticsSavedGame::NextRound(int& roundIndex, int& ruleIndex, int& descriptionIndex,
                                             int& randomRoundIndex) {
    // A recorded round (a replayed one, even when its box index stayed -1 because the chain had ended).
    if (roundIndex != -1 || Replaying()) {
        SavedGame::NextRound(roundIndex, ruleIndex, descriptionIndex, randomRoundIndex);
        _nextRuleGame->NextRound(roundIndex, ruleIndex, descriptionIndex, randomRoundIndex);
        return;
    }
    if (_nextRuleGame->RoundIndex != RoundIndex + 1) {
        Engine::Log::Error("_nextRuleGame.RoundIndex != RoundIndex + 1");
    } else if (ruleIndex == -1 && descriptionIndex == -1 && randomRoundIndex == -1) {
        // The real game takes the hidden game's choices as recorded ones. Drawing them again from the same
        // generator state would not do: the games differ in state that draws (the real game has paid out
        // surplus time at the end of the round before; the hidden game, which wins no rounds, pays it
        // while it prepares the round), so equal draws are not guaranteed.
        roundIndex = _nextRound.RoundIndex;
        ruleIndex = _nextRound.RuleIndex;
        descriptionIndex = _nextRound.DescriptionIndex;
        randomRoundIndex = _nextRound.RandomRoundIndex;
    }
    // The real game starts from the generator state the hidden game started from, so what it draws while
    // preparing the round follows the same sequence whichever game prepares it first.
    Engine::Random::SetState(_nextRoundRandomState);
    SavedGame::NextRound(roundIndex, ruleIndex, descriptionIndex, randomRoundIndex);
    _nextRoundRandomState = Engine::Random::State();
    AdvanceHiddenGame();
}

const Core::Rule* NextRoundStatisticsSavedGame::NextRule() const {
    return _nextRuleGame->Rule();
}

void NextRoundStatisticsSavedGame::GetTableGenerationDataForNextRound(
    int& tableWidth, int& tableHeight, float& randomReplacementChance, float& jumpChance,
    std::vector<GenerationIconInfo>& icons, std::vector<std::vector<SingleCardSet>>& singleCardSets) const {
    _nextRuleGame->GetTableGenerationData(tableWidth, tableHeight, randomReplacementChance, jumpChance, icons,
                                          singleCardSets);
}

}  // namespace Maivor::Core
