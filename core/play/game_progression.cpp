// The step from round to round and from stage to stage, the round's rule and table, and the bonuses of a
// won round. Every draw is handed back as an index, so a recorded game replays it.
#include <algorithm>
#include <stdexcept>

#include "core/play/game.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"

namespace Maivor::Core {
namespace {
// With an empty list no index passes the range check, so the call throws.
RoundBoxChoice InitialBox(const std::vector<const Core::RoundBox*>& boxes, int roundIndex) {
    if (roundIndex == -1) roundIndex = Engine::Random::Range(0, static_cast<int>(boxes.size()));
    if (roundIndex < 0 || static_cast<std::size_t>(roundIndex) >= boxes.size())
        throw std::out_of_range("initial round box " + std::to_string(roundIndex) + " of " +
                                std::to_string(boxes.size()));
    return {boxes[static_cast<std::size_t>(roundIndex)], roundIndex};
}

// The awarded tier: walking up from the first, the last one whose successor's threshold is not above the
// value.
template <typename Tier, typename Threshold>
const Tier* TierFor(const std::vector<Tier>& tiers, Threshold threshold, float value) {
    if (tiers.empty()) return nullptr;
    std::vector<const Tier*> sorted;
    // Sorts pointers into the config's own list, so the returned tier stays valid after this local
    // vector is gone.
    for (const auto& tier : tiers) sorted.push_back(&tier);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Tier* a, const Tier* b) { return threshold(*a) < threshold(*b); });
    // For thresholds 0, 2 and 5 and a value of 3, the walk stops at 2. A value below the first
    // threshold still gets the first tier, and among equal thresholds the one listed last wins.
    std::size_t at = 0;
    while (at + 1 < sorted.size() && !(threshold(*sorted[at + 1]) > value)) ++at;
    return sorted[at];
}
}  // namespace

void Game::NextRound() {
    NextRound(RoundChoices{});
}

// Picks the box, moves to the next stage if the chain has ended, then sets up clock, limits, rule
// and icons. The table is left empty, so GenerateTable() must follow before any action. When the
// whole game is won, RoundBox stays null and the round setup is skipped.
RoundChoices Game::NextRound(RoundChoices choices) {
    DifficultyIncreased = false;
    const RoundBoxChoice box =
        RoundBox ? RoundBox->GetNext(choices.RoundIndex) : InitialBox(_initialRoundBoxes, choices.RoundIndex);
    RoundBox = box.Box;
    choices.RoundIndex = box.Index;
    if (!RoundBox) choices.RoundIndex = EndGame(choices.RoundIndex).RoundIndex;
    if (RoundBox) {
        ++RoundIndex;
        ++CurrentDifficulityRoundIndex;
        // Taken before ConsumeExcessTime(), so score paid for surplus time counts towards this
        // round's increase. The cast makes a new cell and draws a key; copying Score directly
        // would draw nothing and shift every later draw.
        _roundStartScore = static_cast<int>(Score);
        RoundTimeWasted = 0.0f;
        // Has to precede GetNewRule(), which reads the possible rules from RoundBox, and this call
        // may replace that box.
        choices.RandomRoundIndex = TrySetRandomRound(choices.RandomRoundIndex);
        ConsumeExcessTime(Difficulty().RoundTime);
        NewRule rule = GetNewRule(choices.RuleIndex, choices.DescriptionIndex);
        choices.RuleIndex = rule.RuleIndex;
        choices.DescriptionIndex = rule.Rule->DescriptionIndex();
        Rules.push_back(std::move(rule.Rule));
        // The bonuses still belong to the round won before; they are counted here and cleared
        // below.
        if (TimeBonus && TimeBonus->IsQuick) ++QuickRounds;
        if (ErrorBonus && ErrorBonus->IsAccurate) ++AccurateRounds;
        const float roundTime = Difficulty().RoundTime + _bonusTime;
        TimeRemaining = roundTime;
        TotalRoundTime = roundTime;
        // Rules pile up during a stage, so its third round has three rules and starts at index 2,
        // the newest.
        RuleIndex = static_cast<int>(Rules.size()) - 1;
        State = GameState::Playing;
        MaxErrors = Difficulty().MaxErrors + _bonusTries;
        RoundCorrectActions = 0;
        RoundErrorsMade = 0;
        LastSuccessfullActionTime = 0;
        ErrorBonus = nullptr;
        TimeBonus = nullptr;
        // Runs before new icons are added, so an icon starts its first round with 0 rounds played.
        for (auto& unlock : _availableIcons) ++unlock.RoundsPlayed;
        for (const CardIcon* icon : RoundBox->Round->NewIcons) {
            auto it = std::find_if(_availableIcons.begin(), _availableIcons.end(),
                                   [&](const IconUnlockInfo& unlock) { return unlock.Icon == icon; });
            if (it == _availableIcons.end()) it = _availableIcons.insert(_availableIcons.end(), {icon, 0, 0});
            // Marks the icon as open in this stage. GetTableGenerationData() uses only icons with
            // the current stage's mark, so older ones drop out until a round lists them again.
            it->LastOpenedDifficulityIndex = DifficulityIndex;
        }
    }
    Table.reset();
    return choices;
}

// With three stages, index 2 is the last, since 2 + 1 equals 3. Otherwise the stage's round count
// and rules start afresh, while RoundIndex keeps counting over the whole game.
Game::EndGameOutcome Game::EndGame(int roundIndex) {
    if (static_cast<std::size_t>(static_cast<int>(DifficulityIndex)) + 1 == _config->Difficulities.size()) {
        State = GameState::WonWholeGame;
        return {true, roundIndex};
    }
    CurrentDifficulityRoundIndex = 0;
    ++DifficulityIndex;
    Rules.clear();
    DifficultyIncreased = true;
    const RoundBoxChoice box = InitialBox(_initialRoundBoxes, roundIndex);
    RoundBox = box.Box;
    return {false, box.Index};
}

int Game::TrySetRandomRound(int randomRoundIndex) {
    const int interval = _config->RandRoundResetInterval;
    // RoundIndex already counts the new round, so an interval of 5 clears the chance in rounds 4,
    // 9 and 14. An interval of 0 turns this off and must not reach the modulo.
    if (interval != 0 && (RoundIndex + 1) % interval == 0) _randomRoundProbability = 0;
    // The returned index points into this list, so a replay needs the same config order and the
    // same RoundIndex to find the same round.
    std::vector<const Core::Round*> candidates;
    for (const RandomRoundBox* random : _config->RandomRounds) {
        if (!random || !random->Offers(RoundIndex)) continue;
        for (const Core::Round* round : random->Rounds)
            if (round) candidates.push_back(round);
    }
    if (randomRoundIndex == -1) {
        randomRoundIndex = Engine::Random::Value() < _randomRoundProbability
                               ? Engine::Random::Range(0, static_cast<int>(candidates.size()))
                               : -2;
    }
    if (!candidates.empty() && randomRoundIndex >= 0) {
        if (static_cast<std::size_t>(randomRoundIndex) >= candidates.size())
            throw std::out_of_range("random round " + std::to_string(randomRoundIndex) + " of " +
                                    std::to_string(candidates.size()));
        // Works on copies so the shared config objects stay unchanged. The copied round takes over
        // the planned round's new icons, so no unlock is lost, and the copied box differs from the
        // planned one only in its round.
        auto round = std::make_unique<Core::Round>(*candidates[static_cast<std::size_t>(randomRoundIndex)]);
        round->NewIcons = RoundBox->Round ? RoundBox->Round->NewIcons : std::vector<const CardIcon*>{};
        auto box = std::make_unique<Core::RoundBox>(*RoundBox);
        box->Round = round.get();
        _randomRound = std::move(round);
        _randomRoundBox = std::move(box);
        RoundBox = _randomRoundBox.get();
    }
    const float step =
        randomRoundIndex < 0 ? _config->RandRoundChanceIncrease : _config->RandRoundChanceDecrease;
    // Runs for replayed choices too, so the chance develops as in the recorded game. Both steps
    // are added, so RandRoundChanceDecrease lowers the chance only when it is negative; 0.9 plus
    // 0.2 stops at 1.
    _randomRoundProbability = std::clamp(_randomRoundProbability + step, 0.0f, 1.0f);
    return randomRoundIndex;
}

Game::NewRule Game::GetNewRule(int ruleIndex, int descriptionIndex) {
    const auto& possible = RoundBox->Round->PossibleRules;
    if (possible.empty())
        throw std::out_of_range("round " + RoundBox->Round->ToString() + " has no possible rules");
    if (ruleIndex == -1) {
        // Draws only among the least used rules. With A used once and B and C unused, the draw is
        // between B and C. Counts go by rule name and last across stages.
        int least = INT32_MAX;
        for (const Core::Rule* rule : possible) least = std::min(least, RuleUsageCount(*rule));
        std::vector<const Core::Rule*> leastUsed;
        for (const Core::Rule* rule : possible)
            if (RuleUsageCount(*rule) == least) leastUsed.push_back(rule);
        const Core::Rule* drawn =
            leastUsed[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(leastUsed.size())))];
        // Converts the drawn rule back to its place in the full list, as the usage counts would
        // not be the same for a reader of the index: C gives 2 here, though it was second among
        // the least used.
        ruleIndex = static_cast<int>(std::find_if(possible.begin(), possible.end(),
                                                  [&](const Core::Rule* r) { return *r == *drawn; }) -
                                     possible.begin());
    }
    if (ruleIndex < 0 || static_cast<std::size_t>(ruleIndex) >= possible.size())
        throw std::out_of_range("rule " + std::to_string(ruleIndex) + " of round " +
                                RoundBox->Round->ToString());
    // A recorded choice counts as a use too: a game rebuilt from its log (or following the choices of the
    // hidden next-round game) then draws its later rules as the game that made the choices would.
    const Core::Rule& rule = *possible[static_cast<std::size_t>(ruleIndex)];
    ++_ruleUsageCount[rule.Name];
    return {rule.Instantiate(descriptionIndex), ruleIndex};
}

// Relies on NextRound() having counted the round, so the stage's first round asks for the table
// size of round 1.
TableGenerationData Game::GetTableGenerationData() const {
    const TableSize* size = _config->TableSizeFor(CurrentDifficulityRoundIndex);
    if (!size)
        throw std::out_of_range("no table size for round " +
                                std::to_string(static_cast<int>(CurrentDifficulityRoundIndex)) +
                                " of a stage");
    TableGenerationData data;
    data.Width = size->Width;
    data.Height = size->Height;
    data.RandomReplacementChance = _config->RandomReplacementChance;
    data.JumpChance = _config->JumpChance;
    for (const auto& unlock : _availableIcons)
        if (unlock.LastOpenedDifficulityIndex == DifficulityIndex)
            data.Icons.push_back(GenerationIconInfo::From(unlock));
    // Only logged; the table is then generated with an empty icon list.
    if (data.Icons.empty()) Engine::Log::Error("iconGenInfos.Count == 0");
    // Takes in every rule of the stage, not just the newest, because all of them are played on the
    // same table.
    for (const auto& rule : Rules)
        if (rule->SingleCard) data.SingleCardSets.push_back(rule->SingleCardSets);
    return data;
}

// Starts with the newest rule, matching the RuleIndex set by NextRound(). CheckWin() then steps
// past rules the new table has no cards for, which can even win the round at once.
void Game::GenerateTable(int tableSeed) {
    const TableGenerationData data = GetTableGenerationData();
    Table = Table::Generate(tableSeed, data.Width, data.Height, data.Icons, data.SingleCardSets,
                            data.RandomReplacementChance, data.JumpChance);
    Table->SetRule(Rules.back().get());
    CheckWin();
}

void Game::PayTier(float timeAdd, int scoreAdd) {
    Score += scoreAdd * Difficulty().ScoreMultiplier;
    float add = timeAdd;
    // With TakenBonusTime 4, a bonus of 10 pays 6 and a bonus of 3 pays 0. A negative bonus
    // applies in full and must skip the clamp, whose upper bound would lie below its lower one.
    if (add > 0) add = std::clamp(add - Difficulty().TakenBonusTime, 0.0f, timeAdd);
    _bonusTime += add;
}

// Called by CheckWin() with the state at WonRound. Pays the round number times the multiplier, so
// round 7 at multiplier 2 gives 14, then the error and time tiers.
void Game::FinishRound() {
    Score += RoundIndex * Difficulty().ScoreMultiplier;
    ErrorBonus = TierFor(
        _config->ErrorBonuses, [](const Core::ErrorBonus& t) { return static_cast<float>(t.MaxErrors); },
        static_cast<float>(static_cast<int>(RoundErrorsMade)));
    if (ErrorBonus) PayTier(ErrorBonus->TimeAdd, ErrorBonus->ScoreAdd);
    TimeBonus = TierFor(
        _config->TimeBonuses, [](const Core::TimeBonus& t) { return t.MaxWastedTime; },
        static_cast<float>(RoundTimeWasted));
    if (TimeBonus) PayTier(TimeBonus->TimeAdd, TimeBonus->ScoreAdd);
    // Measured against the stage the next round will belong to, since that is where the bonus time
    // gets used.
    ConsumeExcessTime(NextStageDifficulity().RoundTime);
    if (State == GameState::WonRound) {
        // Winning the last box of the last stage ends the game here, without waiting for
        // NextRound().
        if (!RoundBox->GetNext(-1).Box &&
            static_cast<std::size_t>(static_cast<int>(DifficulityIndex)) + 1 == _config->Difficulities.size())
            State = GameState::WonWholeGame;
    }
}

}  // namespace Maivor::Core
