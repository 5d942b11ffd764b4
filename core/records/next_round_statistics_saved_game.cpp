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
    _nextRuleGame->NextRound();
}

void NextRoundStatisticsSavedGame::NextRound(int& roundIndex, int& ruleIndex, int& descriptionIndex,
                                             int& randomRoundIndex) {
    // A recorded round (a replayed one, even when its box index stayed -1 because the chain had ended).
    if (roundIndex != -1 || Replaying()) {
        SavedGame::NextRound(roundIndex, ruleIndex, descriptionIndex, randomRoundIndex);
        _nextRuleGame->NextRound(roundIndex, ruleIndex, descriptionIndex, randomRoundIndex);
        return;
    }
    if (_nextRuleGame->RoundIndex != RoundIndex + 1)
        Engine::Log::Error("_nextRuleGame.RoundIndex != RoundIndex + 1");
    // From the very generator state the hidden game drew its round from, the real game draws the same
    // choices: both run the same steps, and nothing before the rule draw re-keys a counter in one game only.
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
