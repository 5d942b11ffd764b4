/*
 * Collects the rounds of the running game in memory and, when the game ends, appends them as one
 * finished game to a stored list, which is then cut down to the games worth keeping. One static
 * State holds the rounds and the finished games; TryInit loads the latter on first need, and the
 * queries return pointers into that loaded list. StartGame empties the collected rounds and picks
 * the game's number, RoundComplete adds a round, and EndGame consumes them. The total play time is
 * stored under its own key, apart from the games.
 */
#include "core/records/game_statistics.h"

#include <algorithm>
#include <limits>

#include "core/play/game.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "framework/storage/encrypted_player_prefs.h"

namespace Maivor::Core {

using Denovra::Utility::DateTime;
using Denovra::Utility::DateTimeKind;
using Denovra::Utility::EncryptedPlayerPrefs;
using Denovra::Utility::TimeSpan;
using RoundInfo = GameStatistics::RoundInfo;
using GameInfo = GameStatistics::GameInfo;

namespace {

struct State {
    std::vector<RoundInfo> CurrentGameRoundInfos;
    std::optional<std::vector<GameInfo>> GameInfos;  // none until loaded
    int GameIndex = 0;
    float LastRoundTimeSinceStartup = 0;
};

// The state is created on the first call, so it does not depend on the order in which static
// objects are initialized.
State& Statistics() {
    static State state;
    return state;
}

DateTime UtcNow() {
    return DateTime(Engine::Clock::UtcNowTicks(), DateTimeKind::Utc);
}

// Higher score first, then the shorter round.
bool IsBetterRound(const RoundInfo& candidate, const RoundInfo& best) {
    if (candidate.Score != best.Score) return candidate.Score > best.Score;
    return candidate.Duration() < best.Duration();
}

// Null when the game has no rounds; on a full tie the earlier round stays the best.
const RoundInfo* BestRoundOf(const GameInfo& game) {
    const RoundInfo* best = nullptr;
    for (const RoundInfo& round : game.RoundInfos)
        if (best == nullptr || IsBetterRound(round, *best)) best = &round;
    return best;
}

// A failure is only logged; the list in memory stays as it is.
void Store(const std::vector<GameInfo>& games) {
    if (Base::Result<void> stored = EncryptedPlayerPrefs::SetObject(GameStatistics::GameInfosKey, games);
        !stored)
        Engine::Log::Error("GameStatistics: the finished games could not be stored: " + stored.Error());
}

}  // namespace

std::int64_t GameInfo::TotalScore() const {
    // Stored scores come from the disk: a sum beyond the range stops at its end instead of wrapping around.
    std::int64_t total = 0;
    for (const RoundInfo& round : RoundInfos) total = TimeSpan::SaturatedAdd(total, round.Score);
    return total;
}

TimeSpan GameStatistics::TotalGameTime() {
    const Base::Result<TimeSpan> read = EncryptedPlayerPrefs::GetObject<TimeSpan>(GameTimeKey);
    if (!read.Ok()) {
        Engine::Log::Error("GameStatistics: the total game time could not be read and counts from zero: " +
                           read.Error());
        return TimeSpan::Zero();
    }
    return *read;
}

void GameStatistics::SetTotalGameTime(TimeSpan value) {
    if (Base::Result<void> stored = EncryptedPlayerPrefs::SetObject(GameTimeKey, value); !stored)
        Engine::Log::Error("GameStatistics: the total game time could not be stored: " + stored.Error());
}

void GameStatistics::TryInit() {
    State& state = Statistics();
    // An empty optional means the list still has to be read; an empty list means it was read and
    // held no game with rounds.
    if (state.GameInfos) return;
    std::vector<GameInfo> games = EncryptedPlayerPrefs::GetOrCreateList<GameInfo>(GameInfosKey);
    // A game without rounds has nothing to compare, so it is dropped before the searches for the
    // best see it.
    std::erase_if(games, [](const GameInfo& game) { return game.RoundInfos.empty(); });
    state.GameInfos = std::move(games);
}

void GameStatistics::StartGame() {
    TryInit();
    State& state = Statistics();
    state.CurrentGameRoundInfos.clear();
    state.GameIndex = 0;
    if (!state.GameInfos->empty()) {
        // The list keeps only a few games, so its length is no count of games played. The number
        // follows the largest one kept: games 2, 5 and 9 give 10.
        const int largest =
            std::max_element(state.GameInfos->begin(), state.GameInfos->end(),
                             [](const GameInfo& a, const GameInfo& b) { return a.GameIndex < b.GameIndex; })
                ->GameIndex;
        // A stored number at the top of the range stays there rather than wrap around to negative numbers.
        state.GameIndex = largest == std::numeric_limits<int>::max() ? largest : largest + 1;
    }
}

void GameStatistics::RoundComplete() {
    const Game* game = Game::Current();
    if (game == nullptr) {
        Engine::Log::Error("GameStatistics.RoundComplete: there is no current game");
        return;
    }
    // A missing bonus counts as not quick or not accurate.
    RoundComplete(game->RoundScoreIncrease(), game->RoundTimeWasted,
                  game->TimeBonus && game->TimeBonus->IsQuick,
                  game->ErrorBonus && game->ErrorBonus->IsAccurate, game->RoundCorrectActions,
                  game->RoundErrorsMade, game->RuleDescriptionTextKey());

    State& state = Statistics();
    const float now = static_cast<float>(Engine::Clock::RealTimeSinceStartup());
    // The clock mark starts at zero, so the first report counts from app start; time spent between
    // rounds is counted too.
    SetTotalGameTime(TotalGameTime() + TimeSpan::FromSeconds(now - state.LastRoundTimeSinceStartup));
    state.LastRoundTimeSinceStartup = now;
}

void GameStatistics::RoundComplete(int score, float time, bool quick, bool precise, int correctActions,
                                   int errors, const std::string& ruleKey) {
    RoundInfo round;
    round.Score = score;
    round.Quick = quick;
    round.Precise = precise;
    round.CorrectActions = correctActions;
    round.Errors = errors;
    round.RuleKey = ruleKey;
    // The start is worked back from the time spent: 12.5 puts it 12.5 seconds before now. The end
    // reads the clock again, so the duration can come out slightly longer.
    round.StartTimeUtc = UtcNow().AddSeconds(-static_cast<double>(time));
    round.EndTimeUtc = UtcNow();
    Statistics().CurrentGameRoundInfos.push_back(std::move(round));
}

void GameStatistics::EndGame(const std::string& looseReasonKey) {
    State& state = Statistics();
    // This also catches a second EndGame in a row, because the first one clears the rounds.
    if (state.CurrentGameRoundInfos.empty()) {
        Engine::Log::Error(NoRoundsError);
        return;
    }
    TryInit();
    std::vector<GameInfo>& games = *state.GameInfos;
    GameInfo finished;
    finished.RoundInfos.assign(state.CurrentGameRoundInfos.begin(), state.CurrentGameRoundInfos.end());
    finished.GameIndex = state.GameIndex;
    finished.LooseReasonKey = looseReasonKey;
    games.push_back(std::move(finished));
    state.CurrentGameRoundInfos.clear();

    // The pointers are taken after the append, which may move the elements, and the list must not
    // change size until the filter below is done.
    const GameInfo* newGame = &games.back();
    const GameInfo* bestGame = GetBestGame();
    const RoundInfo* bestRound = GetBestRound();
    const GameInfo* bestRoundGame = nullptr;
    // A round has no link to its game, so the owner is found by the round's address; a round with
    // equal values elsewhere does not match.
    for (const GameInfo& game : games)
        for (const RoundInfo& round : game.RoundInfos)
            if (&round == bestRound) bestRoundGame = &game;

    // A game that fills several roles is kept once. The order is preserved, so the new game stays
    // last, where GetLastGame looks. With total scores 50, 80 and a new 60, the 50 goes unless it
    // holds the best round.
    std::vector<GameInfo> retained;
    for (GameInfo& game : games)
        if (&game == newGame || &game == bestGame || &game == bestRoundGame)
            retained.push_back(std::move(game));
    games = std::move(retained);
    Store(games);
}

const GameInfo* GameStatistics::GetBestGame() {
    TryInit();
    const GameInfo* best = nullptr;
    std::int64_t bestScore = 0;
    for (const GameInfo& game : *Statistics().GameInfos) {
        const std::int64_t score = game.TotalScore();
        // Only a higher score replaces the best, so of equal games the older one stays. The null
        // test lets the first game in even with a negative score.
        if (best == nullptr || score > bestScore) {
            best = &game;
            bestScore = score;
        }
    }
    return best;
}

const GameInfo* GameStatistics::GetLastGame() {
    TryInit();
    const std::vector<GameInfo>& games = *Statistics().GameInfos;
    return games.empty() ? nullptr : &games.back();
}

const RoundInfo* GameStatistics::GetBestRound() {
    TryInit();
    const RoundInfo* best = nullptr;
    for (const GameInfo& game : *Statistics().GameInfos) {
        // Each game sends its own best round, and only a strictly better one replaces that of an
        // earlier game.
        const RoundInfo* candidate = BestRoundOf(game);
        if (candidate != nullptr && (best == nullptr || IsBetterRound(*candidate, *best))) best = candidate;
    }
    return best;
}

// The list goes back to unloaded, so the next use reads the store again. Rounds of the running
// game are untouched.
void GameStatistics::Reset() {
    if (Base::Result<void> deleted = EncryptedPlayerPrefs::DeleteKey(GameInfosKey); !deleted)
        Engine::Log::Error("GameStatistics: the finished games could not be deleted: " + deleted.Error());
    Statistics().GameInfos.reset();
}

const std::vector<RoundInfo>& GameStatistics::CurrentGameRoundInfos() {
    return Statistics().CurrentGameRoundInfos;
}

// Replaces the whole state, including the rounds of a running game; nothing in the store changes.
void GameStatistics::Unload() {
    Statistics() = State();
}

}  // namespace Maivor::Core
