#pragma once
// The local record of finished games: for each the rounds with score, speed and accuracy, and why it
// ended. Only the games worth showing are kept: the last finished game, the game with the best total
// score and the game holding the best single round (at most three). Also the total time spent playing.
//
// A game's statistics run from StartGame (the game object is made, before a saved log is replayed)
// through one RoundComplete per ended round to EndGame (the results screen first shows the game). A
// game abandoned before that leaves no record. State is static; main thread only. Everything is kept
// in EncryptedPlayerPrefs, which must be open.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/utility/date_time.h"
#include "framework/utility/json_type.h"
#include "framework/utility/time_span.h"

namespace Maivor::Core {

class GameStatistics {
  public:
    GameStatistics() = delete;

    struct RoundInfo {
        std::int64_t Score = 0;  // the round's share of the game's score
        bool Quick = false;      // the time tier is quick (false for a lost round)
        bool Precise = false;    // the error tier is accurate (false for a lost round)
        std::int32_t CorrectActions = 0;
        std::int32_t Errors = 0;  // since the last save-me
        std::string RuleKey;      // description key of the rule the table asked for at the end
        Denovra::Utility::DateTime StartTimeUtc;
        Denovra::Utility::DateTime EndTimeUtc;

        Denovra::Utility::TimeSpan Duration() const { return EndTimeUtc - StartTimeUtc; }
    };

    struct GameInfo {
        Denovra::Utility::Array<RoundInfo> RoundInfos;  // in the order the rounds ended
        std::int32_t GameIndex = 0;                     // number of the game on this device
        std::string LooseReasonKey;                     // text key of the reason the game ended

        std::int64_t TotalScore() const;
    };

    static constexpr const char* GameInfosKey = "gb925h-nf03nd924kj54h530";
    static constexpr const char* GameTimeKey = "98ho54u39n01mv05nq03pmcjfpw8fdh";
    static constexpr const char* NoRoundsError = "_currentGameRoundInfos.Count == 0";

    // The stored total, or zero. A stored value that cannot be read is logged and counts as zero, so the
    // next round stores a readable total again.
    static Denovra::Utility::TimeSpan TotalGameTime();
    static void SetTotalGameTime(Denovra::Utility::TimeSpan value);

    static void StartGame();
    // Reports the end of the current round of Game::Current() and adds the real time since the last
    // report to the total game time.
    static void RoundComplete();
    static void RoundComplete(int score, float time, bool quick, bool precise, int correctActions, int errors,
                              const std::string& ruleKey);
    static void EndGame(const std::string& looseReasonKey);

    // None when no game is retained. The records stay valid until the next EndGame, Reset or Unload.
    static const GameInfo* GetBestGame();
    static const GameInfo* GetLastGame();
    static const RoundInfo* GetBestRound();

    static void TryInit();
    // Forgets all finished games (the stored list too). The total game time stays.
    static void Reset();

    // The rounds reported so far in the game in progress.
    static const std::vector<RoundInfo>& CurrentGameRoundInfos();
    // Back to the state at app start: nothing loaded, no game in progress, the round clock at zero. For a
    // newly opened store and for tests.
    static void Unload();
};

}  // namespace Maivor::Core

template <>
struct Denovra::Utility::JsonType<Maivor::Core::GameStatistics::RoundInfo> {
    using T = Maivor::Core::GameStatistics::RoundInfo;
    static constexpr std::string_view Name = "Maivor.Core.GameStatistics+RoundInfo";
    static constexpr std::string_view Module = "Maivor";
    static constexpr auto Members =
        std::make_tuple(Field("Score", &T::Score), Field("Quick", &T::Quick), Field("Precise", &T::Precise),
                        Field("CorrectActions", &T::CorrectActions), Field("Errors", &T::Errors),
                        Field("RuleKey", &T::RuleKey), Field("StartTimeUtc", &T::StartTimeUtc),
                        Field("EndTimeUtc", &T::EndTimeUtc));
};

template <>
struct Denovra::Utility::JsonType<Maivor::Core::GameStatistics::GameInfo> {
    using T = Maivor::Core::GameStatistics::GameInfo;
    static constexpr std::string_view Name = "Maivor.Core.GameStatistics+GameInfo";
    static constexpr std::string_view Module = "Maivor";
    static constexpr auto Members =
        std::make_tuple(Field("RoundInfos", &T::RoundInfos), Field("GameIndex", &T::GameIndex),
                        Field("LooseReasonKey", &T::LooseReasonKey));
};
