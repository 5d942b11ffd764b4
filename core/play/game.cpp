// The game's state machine: acting, the round clock, the win check, save-me and surplus time.
#include "core/play/game.h"

#include <cmath>
#include <stdexcept>

namespace Maivor::Core {
namespace {
std::unique_ptr<Game> g_current;
// A destroyed game stays alive until the next one is created, so Destroy() may be called from within it.
std::unique_ptr<Game> g_retired;
}  // namespace

std::string_view ToString(GameState state) {
    switch (state) {
        case GameState::Playing:
            return "Playing";
        case GameState::WonRound:
            return "WonRound";
        case GameState::WonWholeGame:
            return "WonWholeGame";
        case GameState::LostByTime:
            return "LostByTime";
        case GameState::LostByAction:
            return "LostByAction";
    }
    return "";
}

Game* Game::Current() {
    return g_current.get();
}

// The outgoing game moves to g_retired instead of being deleted, so Create() may be called from
// one of its own methods; it is freed by the next Create() or Destroy().
void Game::MakeCurrent(std::unique_ptr<Game> game) {
    g_retired.reset();
    g_retired = std::move(g_current);
    g_current = std::move(game);
}

// Keeps a pointer to config and copies only the list of boxes, so the config and the boxes must
// outlive the game. The counters are not reset here; they rely on a newly built object reading 0.
void Game::Init(const std::vector<const Core::RoundBox*>& roundBoxes, const GameConfig& config) {
    Rules.clear();
    State = GameState::Playing;
    _config = &config;
    _initialRoundBoxes = roundBoxes;
}

void Game::Destroy() {
    if (g_current.get() == this) g_retired = std::move(g_current);
}

// Needs the table from GenerateTable() whenever the state is Playing. A click is passed on under
// every rule, while other actions are dropped when the rule expects a click.
GameActResult Game::TryAct(PlayerAction action, int cardX, int cardY) {
    if (CheckWin() || State != GameState::Playing) return GameActResult::NoAction;
    if (action == PlayerAction::Click) {
        const Card* card = (*Table)(cardX, cardY);
        LastClickedCard = card ? std::optional<Card>(*card) : std::nullopt;
    } else if (Table->GetRule()->Action == PlayerAction::Click) {
        return GameActResult::NoAction;
    }
    const GameActResult result = Table->TryAct(action, cardX, cardY, true).Result;
    if (result == GameActResult::Fail) {
        // An error also uses up a bonus try, which lowers the limit of the next round, not of this
        // one. With a stage limit of 3 and 1 bonus try, MaxErrors is 4 now and 3 in the next
        // round.
        if (_bonusTries >= 1) --_bonusTries;
        ++TotalErrorsMade;
        ++RoundErrorsMade;
        if (RoundErrorsMade >= MaxErrors) State = GameState::LostByAction;
    } else if (result == GameActResult::Success) {
        ++TotalCorrectActions;
        ++RoundCorrectActions;
        Score += Difficulty().ScoreMultiplier;
        LastSuccessfullActionTime = RoundTimeWasted;
    }
    CheckWin();
    return result;
}

// The first round's clock waits for the first success or error. Each step that moves the clock
// draws two keys from the global generator, and a third when time runs out, so the number of
// updates affects later draws.
bool Game::Update(float deltaTime) {
    if (State != GameState::Playing) return false;
    if (RoundIndex == 1 && RoundCorrectActions + RoundErrorsMade == 0) return false;
    TimeRemaining -= deltaTime;
    RoundTimeWasted += deltaTime;
    if (TimeRemaining <= 0) {
        State = GameState::LostByTime;
        TimeRemaining = 0.0f;
    }
    return true;
}

// Plays the rules from the newest down to index 0, skipping those without matching cards: with
// three rules RuleIndex goes 2, 1, 0, -1, and -1 wins the round. Returns true only for the call
// that wins it.
bool Game::CheckWin() {
    if (State != GameState::Playing) return false;
    while (!Table->MatchingCardsExist() && RuleIndex != -1) {
        --RuleIndex;
        if (RuleIndex == -1) {
            // Must be set before FinishRound(), which turns WonRound into WonWholeGame after the
            // last round.
            State = GameState::WonRound;
            FinishRound();
            return true;
        }
        Table->SetRule(Rules[static_cast<std::size_t>(static_cast<int>(RuleIndex))].get());
    }
    return false;
}

void Game::SaveMe() {
    if (!CanWatchAd()) return;
    _adWatchedRound = RoundIndex;
    // With MaxTries 5, a stage limit of 3 and 1 bonus try, 5 > 4 grants a second try; after that 5
    // > 5 fails and no more are added.
    if (_config->MaxTries > static_cast<float>(Difficulty().MaxErrors + _bonusTries)) ++_bonusTries;
    MaxErrors = Difficulty().MaxErrors + _config->SaveMeBonusTries;
    RoundErrorsMade = 0;
    if (State == GameState::LostByTime || State == GameState::LostByAction) {
        State = GameState::Playing;
        TimeRemaining = static_cast<float>(TotalRoundTime);
        // After a loss by action, the CheckWin() that ends TryAct() returned at once, so rules
        // left without matching cards are stepped over here.
        CheckWin();
    } else {
        _bonusTime += _config->AdBonusTime;
        // Trims the bonus before the round time is computed from it, so the sum stays within
        // MaxRoundDuration.
        ConsumeExcessTime(Difficulty().RoundTime);
        const float roundTime = Difficulty().RoundTime + _bonusTime;
        TimeRemaining = roundTime;
        TotalRoundTime = roundTime;
    }
    LastSuccessfullActionTime = RoundTimeWasted;
}

// Trades bonus time above the cap for score. With a cap of 60, a round time of 50 and a bonus of
// 15, the excess is 5; at 10 points a second and a multiplier of 2 that pays 100, and the bonus
// drops to 10.
void Game::ConsumeExcessTime(float roundTime) {
    if (_bonusTime + roundTime <= _config->MaxRoundDuration) return;
    const float excess = _bonusTime + roundTime - _config->MaxRoundDuration;
    float score = excess * static_cast<float>(_config->BonusScoreForExcessSecond);
    score = score * static_cast<float>(Difficulty().ScoreMultiplier);
    Score += static_cast<int>(std::nearbyint(score));  // the default rounding mode: halves to even
    _bonusTime -= excess;
}

const Difficulity& Game::Difficulty() const {
    const int index = DifficulityIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= _config->Difficulities.size())
        throw std::out_of_range("difficulty stage " + std::to_string(index) + " of " +
                                std::to_string(_config->Difficulities.size()));
    return _config->Difficulities[static_cast<std::size_t>(index)];
}

// Gives the next stage's settings only when no box follows the current one and a further stage
// exists; otherwise the current stage's.
const Difficulity& Game::NextStageDifficulity() const {
    if (RoundBox) {
        const int index = DifficulityIndex;
        if (!RoundBox->GetNext(-1).Box && static_cast<std::size_t>(index) + 1 < _config->Difficulities.size())
            return _config->Difficulities[static_cast<std::size_t>(index) + 1];
    }
    return Difficulty();
}

// WonRound is not over, and a lost game counts as over even though SaveMe() can return it to
// Playing.
bool Game::IsOver() const {
    return State == GameState::WonWholeGame || State == GameState::LostByTime ||
           State == GameState::LostByAction;
}

bool Game::CanWatchAd() const {
    if (RoundIndex < _config->MinAdRound) return false;
    // With RoundsBetweenAds 5, a save-me in round 4 allows the next one from round 9.
    return !_adWatchedRound || RoundIndex >= *_adWatchedRound + _config->RoundsBetweenAds;
}

float Game::TimeForNextStage() const {
    return std::min(NextStageDifficulity().RoundTime + static_cast<float>(_bonusTime),
                    _config->MaxRoundDuration);
}

// Null once the round is won, because RuleIndex is then -1; CurrentRule() still gives the rule
// last set on the table.
Core::Rule* Game::Rule() const {
    const int index = RuleIndex;
    if (Rules.empty() || index < 0 || static_cast<std::size_t>(index) >= Rules.size()) return nullptr;
    return Rules[static_cast<std::size_t>(index)].get();
}

std::string Game::RuleDescriptionTextKey() const {
    const Core::Rule* rule = CurrentRule();
    return rule ? rule->DescriptionTextKey() : std::string();
}

std::string Game::RuleLoseTextKey() const {
    if (State == GameState::WonWholeGame) return _config->WonWholeGameTextKey;
    const Core::Rule* rule = CurrentRule();
    return rule ? rule->LoseTextKey() : std::string();
}

int Game::RuleUsageCount(const Core::Rule& rule) const {
    const auto it = _ruleUsageCount.find(rule.Name);
    return it == _ruleUsageCount.end() ? 0 : it->second;
}

}  // namespace Maivor::Core
