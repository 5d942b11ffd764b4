// Statistics of finished games over a real store in a temporary folder, with the clock held by hand.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/records/game_statistics.h"
#include "core/rules/assets/asset_database.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tests/support/game_fixture.h"
#include "tests/support/prefs_folder.h"

using namespace Maivor::Core;
using namespace Maivor::Core::GameTesting;
using Denovra::Utility::DateTime;
using Denovra::Utility::DateTimeKind;
using Denovra::Utility::EncryptedPlayerPrefs;
using Denovra::Utility::TimeSpan;
using GameInfo = GameStatistics::GameInfo;
using RoundInfo = GameStatistics::RoundInfo;

namespace {

// Ticks for 1,700,000,000 seconds after the Unix epoch; the end time expected in the first test is
// this moment.
constexpr std::int64_t Start = DateTime::UnixEpochTicks + 1'700'000'000LL * TimeSpan::TicksPerSecond;

// GameStatistics keeps its state outside any object a test owns, so it is unloaded before and
// after each test; otherwise one test's games could show up in the next.
class GameStatisticsTest : public ::testing::Test {
  protected:
    GameStatisticsTest() : _time(Start) {
        Engine::Clock::Install(&_time);
        Engine::Random::InitState(20261223);
        GameStatistics::Unload();
    }
    // Runs before the members are destroyed, so the clock is uninstalled while _time still exists
    // and the statistics are unloaded while _folder does.
    ~GameStatisticsTest() override {
        GameStatistics::Unload();
        Engine::Clock::Install(nullptr);
    }

    // One finished game whose rounds have these scores; each round lasts `seconds`.
    static void PlayGame(const std::vector<int>& scores, float seconds = 10,
                         const std::string& reason = "lost") {
        GameStatistics::StartGame();
        // The held clock does not move between the reports, so the rounds end at the same moment
        // and seconds decides how far back each one starts.
        for (const int score : scores)
            GameStatistics::RoundComplete(score, seconds, false, false, 1, 0, "rule");
        GameStatistics::EndGame(reason);
    }

    static std::vector<std::string> RetainedReasons() {
        std::vector<std::string> reasons;
        // Asks the store and not GameStatistics, so the tests see what was saved, in saved order.
        for (const GameInfo& game :
             EncryptedPlayerPrefs::GetOrCreateList<GameInfo>(GameStatistics::GameInfosKey))
            reasons.push_back(game.LooseReasonKey);
        return reasons;
    }

    Engine::ManualTimeSource _time;
    StorageTesting::PrefsFolder _folder;
};

TEST_F(GameStatisticsTest, TheRecordsWriteTheirTypeNamesAndFieldsInOrder) {
    GameStatistics::StartGame();
    GameStatistics::RoundComplete(90, 0.0625f, true, false, 7, 2, "rule_TapRed_a");
    GameStatistics::EndGame("lose_time");

    const std::string text = *EncryptedPlayerPrefs::LoadText(GameStatistics::GameInfosKey).Value();
    // ordered_json keeps the keys as they stand in the text; the plain json type sorts them by
    // name and would hide a wrong field order.
    const auto list = nlohmann::ordered_json::parse(text);
    auto keys = [](const nlohmann::ordered_json& object) {
        std::vector<std::string> names;
        for (const auto& [name, value] : object.items()) names.push_back(name);
        return names;
    };
    EXPECT_EQ(list["$type"],
              "System.Collections.Generic.List`1[[Maivor.Core.GameStatistics+GameInfo, Maivor]], mscorlib");
    const auto& game = list["$values"][0];
    EXPECT_EQ(keys(game), (std::vector<std::string>{"$type", "RoundInfos", "GameIndex", "LooseReasonKey"}));
    EXPECT_EQ(game["$type"], "Maivor.Core.GameStatistics+GameInfo, Maivor");
    EXPECT_EQ(game["GameIndex"], 0);
    EXPECT_EQ(game["LooseReasonKey"], "lose_time");
    EXPECT_EQ(game["RoundInfos"]["$type"], "Maivor.Core.GameStatistics+RoundInfo[], Maivor");
    const auto& round = game["RoundInfos"]["$values"][0];
    EXPECT_EQ(keys(round), (std::vector<std::string>{"$type", "Score", "Quick", "Precise", "CorrectActions",
                                                     "Errors", "RuleKey", "StartTimeUtc", "EndTimeUtc"}));
    EXPECT_EQ(round["$type"], "Maivor.Core.GameStatistics+RoundInfo, Maivor");
    EXPECT_EQ(round["Score"], 90);
    EXPECT_EQ(round["Quick"], true);
    EXPECT_EQ(round["Precise"], false);
    EXPECT_EQ(round["CorrectActions"], 7);
    EXPECT_EQ(round["Errors"], 2);
    EXPECT_EQ(round["RuleKey"], "rule_TapRed_a");
    // 62.5 ms round to 63 ms, halves away from zero.
    EXPECT_EQ(round["StartTimeUtc"], "2023-11-14T22:13:19.9370000Z");
    EXPECT_EQ(round["EndTimeUtc"], "2023-11-14T22:13:20.0000000Z");
}

// The game without rounds uses up no number, so the first game is 0, best is 1 and third is 2.
// After the restart the largest retained number is 2, which gives 3. The third game then goes,
// being neither the best nor the last.
TEST_F(GameStatisticsTest, GameIndexesCountOnFromTheLargestRetainedOneAcrossRestarts) {
    GameStatistics::StartGame();
    GameStatistics::EndGame("nothing reported");  // leaves no record
    PlayGame({10}, 10, "first");
    EXPECT_EQ(GameStatistics::GetLastGame()->GameIndex, 0);
    PlayGame({500}, 10, "best");
    PlayGame({20}, 10, "third");
    EXPECT_EQ(GameStatistics::GetLastGame()->GameIndex, 2);

    // A new run of the app loads the retained games (best and third) and goes on after index 2.
    GameStatistics::Unload();
    _folder.Open();
    PlayGame({5}, 10, "after restart");
    EXPECT_EQ(GameStatistics::GetLastGame()->GameIndex, 3);
    EXPECT_EQ(RetainedReasons(), (std::vector<std::string>{"best", "after restart"}));
}

// The totals 50 + 70 + 0 and 120 are equal, so the earlier game stays best. Its largest round is
// 70, so the round of 120 keeps the second game too, and the last game makes three.
TEST_F(GameStatisticsTest, AnEqualTotalDoesNotReplaceTheBestGameAndTheQuickerRoundWinsATie) {
    PlayGame({50, 70, 0}, 14, "first");
    PlayGame({120}, 12.5f, "second");
    ASSERT_NE(GameStatistics::GetBestGame(), nullptr);
    EXPECT_EQ(GameStatistics::GetBestGame()->LooseReasonKey, "first");
    EXPECT_EQ(GameStatistics::GetBestGame()->TotalScore(), 120);

    PlayGame({90}, 14, "slow");
    PlayGame({90}, 12.5f, "quick");
    PlayGame({90}, 12.5f, "as quick, later");
    const RoundInfo* best = GameStatistics::GetBestRound();
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->Score, 120);
    EXPECT_EQ(RetainedReasons(), (std::vector<std::string>{"first", "second", "as quick, later"}));

    // Among rounds of 90 alone: the shorter one, then the earlier game.
    GameStatistics::Reset();
    // Rounds are ranked by score, then by shorter duration, then by age. All score 90 here, so
    // 12.5 s beats 14 s and the first of the three equal rounds wins. As a game, quick has 90 + 90
    // = 180.
    PlayGame({90}, 14, "slow");
    PlayGame({90, 90}, 12.5f, "quick");
    PlayGame({90}, 12.5f, "as quick, later");
    best = GameStatistics::GetBestRound();
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->Duration(), TimeSpan::FromSeconds(12.5));
    // Compares addresses: the best round is the very record inside the best game, and its first
    // one.
    EXPECT_EQ(best, &GameStatistics::GetBestGame()->RoundInfos[0]);
    EXPECT_EQ(GameStatistics::GetBestGame()->LooseReasonKey, "quick");
}

// Totals are 20, 120, 100, 30 and 5; the largest rounds are 10, 40, 100, 30 and 5. So two is kept
// for its total, three for its round and five as the last; the others go.
TEST_F(GameStatisticsTest, AtMostTheBestGameTheGameOfTheBestRoundAndTheLastGameAreKept) {
    PlayGame({10, 10}, 10, "one");
    PlayGame({40, 40, 40}, 10, "two: best total");
    PlayGame({100}, 10, "three: best round");
    PlayGame({30}, 10, "four");
    PlayGame({5}, 10, "five");
    EXPECT_EQ(RetainedReasons(), (std::vector<std::string>{"two: best total", "three: best round", "five"}));
    EXPECT_EQ(GameStatistics::GetBestGame()->LooseReasonKey, "two: best total");
    EXPECT_EQ(GameStatistics::GetLastGame()->LooseReasonKey, "five");
    EXPECT_EQ(GameStatistics::GetBestRound()->Score, 100);

    // One game best in both ways: two games kept.
    PlayGame({200, 10}, 10, "six: best twice");
    // This game totals 210 with a round of 200, so it is best in both ways and last as well, and
    // one record is enough.
    EXPECT_EQ(RetainedReasons(), (std::vector<std::string>{"six: best twice"}));
    PlayGame({1}, 10, "seven");
    EXPECT_EQ(RetainedReasons(), (std::vector<std::string>{"six: best twice", "seven"}));
}

TEST_F(GameStatisticsTest, EndGameWithoutRoundsLogsAndStoresNothing) {
    PlayGame({10}, 10, "kept");
    const std::string before = *EncryptedPlayerPrefs::LoadText(GameStatistics::GameInfosKey).Value();
    GameStatistics::StartGame();
    // Capturing starts after StartGame, so the one expected error comes from EndGame.
    Engine::LogCapture log;
    GameStatistics::EndGame("empty");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"_currentGameRoundInfos.Count == 0"});
    // The stored text is unchanged, so the empty game neither adds a record nor pushes out the
    // older one.
    EXPECT_EQ(*EncryptedPlayerPrefs::LoadText(GameStatistics::GameInfosKey).Value(), before);
    EXPECT_EQ(GameStatistics::GetLastGame()->LooseReasonKey, "kept");
}

TEST_F(GameStatisticsTest, ResetForgetsTheGamesButKeepsTheTotalGameTime) {
    GameStatistics::SetTotalGameTime(TimeSpan(1, 2, 3));
    PlayGame({10}, 10, "one");
    GameStatistics::Reset();
    // The key itself is removed, not left with an empty list. Numbering starts again at 0, as no
    // retained game is left to count from.
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey(GameStatistics::GameInfosKey));
    EXPECT_EQ(GameStatistics::GetBestGame(), nullptr);
    EXPECT_EQ(GameStatistics::GetLastGame(), nullptr);
    EXPECT_EQ(GameStatistics::GetBestRound(), nullptr);
    // The held clock adds nothing while the game is played, so the total is exactly the one set
    // above.
    EXPECT_EQ(GameStatistics::TotalGameTime(), TimeSpan(1, 2, 3));
    PlayGame({10}, 10, "after reset");
    EXPECT_EQ(GameStatistics::GetLastGame()->GameIndex, 0);
}

TEST_F(GameStatisticsTest, StoredGamesWithoutRoundsAndUnreadableListsCountAsNone) {
    // Three entries: a game whose rounds are null, a null, and a game with a single round. Only
    // the last counts, so it is both the best and the last game. The 9 of the dropped entry is not
    // used either: the next number is 4 + 1 = 5.
    ASSERT_TRUE(
        EncryptedPlayerPrefs::SaveText(
            GameStatistics::GameInfosKey,
            R"({"$type": "System.Collections.Generic.List`1[[Maivor.Core.GameStatistics+GameInfo, Maivor]], mscorlib",
                        "$values": [
                          {"$type": "Maivor.Core.GameStatistics+GameInfo, Maivor", "RoundInfos": null, "GameIndex": 9},
                          null,
                          {"$type": "Maivor.Core.GameStatistics+GameInfo, Maivor", "GameIndex": 4, "LooseReasonKey": "k",
                           "RoundInfos": {"$type": "Maivor.Core.GameStatistics+RoundInfo[], Maivor", "$values": [
                             {"$type": "Maivor.Core.GameStatistics+RoundInfo, Maivor", "Score": 7}]}}]})")
            .Ok());
    GameStatistics::StartGame();
    ASSERT_NE(GameStatistics::GetLastGame(), nullptr);
    EXPECT_EQ(GameStatistics::GetLastGame(), GameStatistics::GetBestGame());
    EXPECT_EQ(GameStatistics::GetLastGame()->GameIndex, 4);
    GameStatistics::RoundComplete(1, 1, false, false, 1, 0, "rule");
    GameStatistics::EndGame("next");
    EXPECT_EQ(GameStatistics::GetLastGame()->GameIndex, 5);

    // Unload makes the next question read the store again, where the broken text now stands and
    // counts as no games.
    GameStatistics::Unload();
    ASSERT_TRUE(EncryptedPlayerPrefs::SaveText(GameStatistics::GameInfosKey, "{ broken").Ok());
    // The silent sink swallows the parse error that the broken text brings on; the empty one set
    // afterwards takes it out again, so later tests are not affected.
    Denovra::Utility::JsonSerializer::SetErrorSink([](std::string_view) {});
    EXPECT_EQ(GameStatistics::GetLastGame(), nullptr);
    Denovra::Utility::JsonSerializer::SetErrorSink({});
}

// Two clocks run here and are moved apart from each other: game.Update sets how long a round
// lasted, while _time sets when it was reported and feeds the total game time.
TEST_F(GameStatisticsTest, RoundsOfARealGameAreReportedWithTheirTiersAndALostRoundTwiceWhenContinued) {
    GameWorld world;
    // The tiers are set so that the rounds fall on both sides: 0.5 s without errors is quick and
    // flawless, 7 s is slow.
    world.Config.TimeBonuses = {{0, 2, 30, "tier_quick", true}, {5, 0, 0, "tier_slow", false}};
    world.Config.ErrorBonuses = {{0, 1, 20, "tier_flawless", true}, {3, 0, 0, "tier_shaky", false}};
    Game& game = world.NewGame();
    GameStatistics::StartGame();

    // Round 1, quick and without errors (its clock starts with the first act).
    game.NextRound();
    game.GenerateTable(SeedFor(game, 2));
    const auto [x, y] = NamedBy(*game.Table, *game.CurrentRule()).front();
    // The clock of round 1 waits for an act, so this click has to come before Update or the half
    // second would not count.
    ASSERT_EQ(game.TryAct(PlayerAction::Click, x, y), GameActResult::Success);
    game.Update(0.5f);
    _time.Advance(30);
    WinRound(game);
    ASSERT_EQ(game.State, GameState::WonRound);
    // Taken now because these numbers belong to the running round and start again with the next
    // one.
    const int firstShare = game.RoundScoreIncrease();
    const int firstCorrect = game.RoundCorrectActions;
    // Without arguments the numbers come from the current game, so it must be called before
    // NextRound changes them.
    GameStatistics::RoundComplete();

    // Round 2: lost by errors, continued, won.
    StartRound(game, 3);
    game.Update(4);
    MakeErrors(game, 3);
    ASSERT_EQ(game.State, GameState::LostByAction);
    const std::string lostRule = game.RuleDescriptionTextKey();
    _time.Advance(8.25);
    // Reports the lost attempt; the win after SaveMe is reported again, so two rounds leave three
    // records.
    GameStatistics::RoundComplete();
    game.SaveMe();
    ASSERT_EQ(game.State, GameState::Playing);
    // The wasted time goes on from 4 s, which makes the last record 4 + 3 = 7 s long.
    game.Update(3);
    WinRound(game);
    _time.Advance(1.5);
    GameStatistics::RoundComplete();

    const std::vector<RoundInfo>& rounds = GameStatistics::CurrentGameRoundInfos();
    ASSERT_EQ(rounds.size(), 3u);
    EXPECT_EQ(rounds[0].Score, firstShare);
    EXPECT_GT(rounds[0].Score, 0);
    EXPECT_TRUE(rounds[0].Quick);
    EXPECT_TRUE(rounds[0].Precise);
    EXPECT_EQ(rounds[0].CorrectActions, firstCorrect);
    EXPECT_EQ(rounds[0].Errors, 0);
    EXPECT_EQ(rounds[0].Duration(), TimeSpan::FromSeconds(0.5));
    EXPECT_EQ(rounds[0].RuleKey.rfind("rule_TapRed_", 0), 0u);
    EXPECT_EQ(rounds[0].EndTimeUtc, DateTime(Start, DateTimeKind::Utc).AddSeconds(30));
    EXPECT_EQ(rounds[0].EndTimeUtc.Kind(), DateTimeKind::Utc);

    EXPECT_EQ(rounds[1].Score, 0);  // three wrong acts score nothing
    EXPECT_FALSE(rounds[1].Quick);
    EXPECT_FALSE(rounds[1].Precise);
    EXPECT_EQ(rounds[1].Errors, 3);
    EXPECT_EQ(rounds[1].RuleKey, lostRule);
    EXPECT_EQ(rounds[1].Duration(), TimeSpan::FromSeconds(4));

    EXPECT_EQ(rounds[2].Score, game.RoundScoreIncrease());
    EXPECT_GT(rounds[2].Score, 0);
    EXPECT_FALSE(rounds[2].Quick);   // 7 seconds: the slow tier
    EXPECT_TRUE(rounds[2].Precise);  // the errors before the save-me are forgotten
    EXPECT_EQ(rounds[2].Errors, 0);
    EXPECT_EQ(rounds[2].Duration(), TimeSpan::FromSeconds(7));

    // Real time between the reports, counted from app start: 30 + 8.25 + 1.5 seconds.
    EXPECT_EQ(GameStatistics::TotalGameTime(), TimeSpan::FromSeconds(39.75));

    GameStatistics::EndGame(game.RuleLoseTextKey());
    ASSERT_NE(GameStatistics::GetLastGame(), nullptr);
    EXPECT_EQ(GameStatistics::GetLastGame()->RoundInfos.size(), 3u);
    EXPECT_TRUE(GameStatistics::CurrentGameRoundInfos().empty());
}

TEST_F(GameStatisticsTest, AGameOverTheTestAssetsIsRecordedRoundByRoundAndReadBackAfterARestart) {
    Engine::LogCapture quiet;
    const auto db = AssetDatabase::Load(std::string(MAIVOR_SOURCE_DIR) + "/tests/assets");
    ASSERT_EQ(db->ErrorCount(), 0);
    Game& game = Game::Create<Game>(db->Config()->InitialRounds, *db->Config());
    GameStatistics::StartGame();

    // A careful player acts on the rule the table asks for, a tenth of a second per act, for three rounds;
    // the fourth round runs out of time.
    std::vector<RoundInfo> expected;
    for (int round = 1; round <= 4 && !game.IsOver(); ++round) {
        game.NextRound();
        // The first seed whose table names a card of the newest rule (some rules read the table they are on).
        for (int seed = 1; seed < 200; ++seed) {
            // Generates again for the same round until a table fits. Acts other than a click need
            // no named card to aim at, so for them the first table will do.
            game.GenerateTable(seed);
            const Rule& rule = *game.CurrentRule();
            if (rule.Action != PlayerAction::Click || !NamedBy(*game.Table, rule).empty()) break;
        }
        // The bound of 300 ends the loop even if a round can't be finished; the assert after it
        // then reports that.
        for (int act = 0; act < 300 && game.State == GameState::Playing; ++act) {
            const Rule& rule = *game.CurrentRule();
            const CellList cells = NamedBy(*game.Table, rule);
            // Time is also run out when a click rule is asked with no card to click.
            if (round == 4 || (rule.Action == PlayerAction::Click && cells.empty())) {
                game.Update(1000);  // runs out of time
                break;
            }
            const auto [x, y] = rule.Action == PlayerAction::Click ? cells.front() : std::pair{0, 0};
            game.TryAct(rule.Action, x, y);
            game.Update(0.1f);
        }
        ASSERT_NE(game.State, GameState::Playing) << "round " << round;
        _time.Advance(2);
        // Built from the game's own fields, so the stored record is checked against the game and
        // not against GameStatistics.
        RoundInfo info;
        info.Score = game.RoundScoreIncrease();
        // There may be no bonus, and then the round does not count as quick.
        info.Quick = game.TimeBonus && game.TimeBonus->IsQuick;
        info.Precise = game.ErrorBonus && game.ErrorBonus->IsAccurate;
        info.CorrectActions = game.RoundCorrectActions;
        info.Errors = game.RoundErrorsMade;
        info.RuleKey = game.RuleDescriptionTextKey();
        info.EndTimeUtc = DateTime(Engine::Clock::UtcNowTicks(), DateTimeKind::Utc);
        // Rounds end 2 s apart on the held clock, and the start lies as far back as the game's own
        // clock ran.
        info.StartTimeUtc =
            info.EndTimeUtc.AddSeconds(-static_cast<double>(static_cast<float>(game.RoundTimeWasted)));
        expected.push_back(info);
        GameStatistics::RoundComplete();
    }
    ASSERT_TRUE(game.IsOver());
    ASSERT_EQ(expected.size(), 4u) << "three rounds won, the fourth lost";
    GameStatistics::EndGame(game.RuleLoseTextKey());

    GameStatistics::Unload();
    // Closing and opening the store again makes the games below come from what was saved, not from
    // memory.
    EncryptedPlayerPrefs::Close();
    _folder.Open();
    const GameInfo* last = GameStatistics::GetLastGame();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->LooseReasonKey, game.RuleLoseTextKey());
    EXPECT_EQ(last->TotalScore(), game.Score);  // the shares of the rounds add up to the game's score
    ASSERT_EQ(last->RoundInfos.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const RoundInfo& stored = last->RoundInfos[i];
        EXPECT_EQ(stored.Score, expected[i].Score);
        EXPECT_EQ(stored.Quick, expected[i].Quick);
        EXPECT_EQ(stored.Precise, expected[i].Precise);
        EXPECT_EQ(stored.CorrectActions, expected[i].CorrectActions);
        EXPECT_EQ(stored.Errors, expected[i].Errors);
        EXPECT_EQ(stored.RuleKey, expected[i].RuleKey);
        EXPECT_TRUE(stored.StartTimeUtc.IsIdentical(expected[i].StartTimeUtc));
        EXPECT_TRUE(stored.EndTimeUtc.IsIdentical(expected[i].EndTimeUtc));
    }
    EXPECT_FALSE(last->RoundInfos.back().Quick);  // the lost round
    EXPECT_GT(last->RoundInfos.front().CorrectActions, 0);
}

TEST_F(GameStatisticsTest, AnUnreadableTotalGameTimeIsLoggedAndCountsFromZero) {
    // Well-formed JSON, but a text that is no time, so the failure comes from reading the value
    // and not from broken syntax.
    ASSERT_TRUE(EncryptedPlayerPrefs::SaveText(GameStatistics::GameTimeKey, "\"not a time\"").Ok());
    Denovra::Utility::JsonSerializer::SetErrorSink([](std::string_view) {});
    Engine::LogCapture log;
    EXPECT_EQ(GameStatistics::TotalGameTime(), TimeSpan::Zero());
    ASSERT_EQ(log.Errors().size(), 1u);
    // rfind with position 0 is a test for a prefix; the reason after the colon is not checked.
    EXPECT_EQ(log.Errors()[0].rfind(
                  "GameStatistics: the total game time could not be read and counts from zero: ", 0),
              0u);
    // Setting a new total still works after the failed read and replaces the bad value.
    GameStatistics::SetTotalGameTime(TimeSpan(0, 0, 5));
    EXPECT_EQ(GameStatistics::TotalGameTime(), TimeSpan(0, 0, 5));
    Denovra::Utility::JsonSerializer::SetErrorSink({});
}

// Stored numbers no game could reach (an edited or damaged store) neither wrap around nor stop the records:
// sums and the next game's number stop at the largest value, and the games are still kept and ranked.
TEST_F(GameStatisticsTest, AbsurdStoredNumbersDoNotWrapAround) {
    // The start lies after the end, so the duration is negative, and the counts are below zero
    // too.
    const auto round = [](const std::string& score) {
        return R"({"$type": "Maivor.Core.GameStatistics+RoundInfo, Maivor", "Score": )" + score +
               R"(, "CorrectActions": -1, "Errors": -2147483648, "StartTimeUtc": "9999-12-31T23:59:59.9999999Z",
                  "EndTimeUtc": "0001-01-01T00:00:00.0000000Z"})";
    };
    const auto game = [](int index, const std::string& rounds) {
        return R"({"$type": "Maivor.Core.GameStatistics+GameInfo, Maivor", "GameIndex": )" +
               std::to_string(index) +
               R"(, "LooseReasonKey": "k", "RoundInfos": {"$type": "Maivor.Core.GameStatistics+RoundInfo[], Maivor", "$values": [)" +
               rounds + "]}}";
    };
    // The ends of the 64-bit range. Two rounds of top would wrap to -2 and two of bottom to 0; the
    // totals below stop at the limits instead.
    const std::string top = "9223372036854775807", bottom = "-9223372036854775808";
    ASSERT_TRUE(
        EncryptedPlayerPrefs::SaveText(
            GameStatistics::GameInfosKey,
            R"({"$type": "System.Collections.Generic.List`1[[Maivor.Core.GameStatistics+GameInfo, Maivor]], mscorlib", "$values": [)" +
                game(2147483647, round(top) + "," + round(top)) + "," +
                game(-5, round(bottom) + "," + round(bottom)) + "]}")
            .Ok());
    ASSERT_NE(GameStatistics::GetBestGame(), nullptr);
    EXPECT_EQ(GameStatistics::GetBestGame()->TotalScore(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(GameStatistics::GetBestGame()->GameIndex, 2147483647);
    // The last stored game is the one with two rounds of bottom, which checks the lower limit.
    EXPECT_EQ((*EncryptedPlayerPrefs::GetOrCreateList<GameInfo>(GameStatistics::GameInfosKey).rbegin())
                  .TotalScore(),
              std::numeric_limits<std::int64_t>::min());

    PlayGame({10}, 10, "next");
    ASSERT_NE(GameStatistics::GetLastGame(), nullptr);
    EXPECT_EQ(GameStatistics::GetLastGame()->LooseReasonKey, "next");
    // The next number would be 2147483648, which does not fit in a signed 32-bit integer, so it
    // stays at 2147483647 and two games share it.
    EXPECT_EQ(GameStatistics::GetLastGame()->GameIndex, 2147483647);
    EXPECT_EQ(GameStatistics::GetBestGame()->TotalScore(), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
