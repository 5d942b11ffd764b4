#include "core/records/saved_game.h"

#include "core/records/game_statistics.h"
#include "core/records/next_round_statistics_saved_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/play/simulation.h"
#include "core/rules/assets/asset_database.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "framework/utility/base64.h"
#include "tests/support/temp_folder.h"

using namespace Maivor::Core;
using Denovra::Utility::EncryptedPlayerPrefs;
namespace fs = std::filesystem;

namespace {
// A store in a temporary folder, the test assets, a scene with the seed search, and hand-stepped time.
class SavedGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto settings = Denovra::Utility::ResolveStorageSettings(std::nullopt);
        ASSERT_TRUE(settings.Ok()) << settings.Error();
        ASSERT_TRUE(EncryptedPlayerPrefs::Open(_folder, *settings).Ok());
        _db = AssetDatabase::Load(std::string(MAIVOR_SOURCE_DIR) + "/tests/assets");
        ASSERT_EQ(_db->ErrorCount(), 0);
        _time.SetAdvancePerRead(0.001);
        Engine::Clock::Install(&_time);
        _scene = std::make_unique<Engine::Scene>();
        _scene->SetFixedDeltaTime(1.0f / 30);
        _generator = &_scene->Add(Engine::Object::Create("Table Generator")).AddComponent<TableGenerator>();
    }
    void TearDown() override {
        if (Game::Current()) Game::Current()->Destroy();
        _scene.reset();
        Engine::Clock::Install(nullptr);
        EncryptedPlayerPrefs::Close();
    }

    template <typename T>
    T& NewGame() {
        return Game::Create<T>(_db->Config()->InitialRounds, *_db->Config());
    }
    // Plays won rounds the way the screens do: NextRound and SaveState after each win.
    std::vector<std::string> PlayRounds(SavedGame& game, int rounds, double misclick) {
        GreedyPlayer player(7, misclick);
        std::vector<std::string> summary;
        for (int round = 0; round < rounds && !game.IsOver(); ++round) {
            game.GenerateTable(SearchSeed(*_scene, *_generator));
            PlayRound(game, player);
            summary.push_back(Summary(game));
            if (game.State != GameState::WonRound) break;
            game.NextRound();
            game.SaveState();
        }
        return summary;
    }
    // Plays won rounds while the search looks one round ahead: every round started is the round the hidden
    // game showed, and the seed searched for it holds for the round's own rule.
    void PlayAheadOfTheHiddenGame(NextRoundStatisticsSavedGame& game) {
        GreedyPlayer player(3, 0);
        for (int round = 1; round <= 12 && !game.IsOver() && game.NextRule(); ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const std::string nextRule = game.NextRule()->Name;
            const int nextDescription = game.NextRule()->DescriptionIndex();
            const TableGenerationData next = game.GetTableGenerationDataForNextRound();
            const std::int32_t searched = _generator->BestSeed();
            const bool accepted = round > 1 && _generator->BestSeedFound();
            game.NextRound();
            game.SaveState();
            Rule& rule = *game.Rules.back();
            ASSERT_EQ(rule.Name, nextRule);
            EXPECT_EQ(rule.DescriptionIndex(), nextDescription);
            const auto data = game.GetTableGenerationData();
            EXPECT_EQ(data.Width, next.Width);
            EXPECT_EQ(data.Icons.size(), next.Icons.size());
            if (game.NextRuleGame().RoundBox) {
                EXPECT_EQ(game.NextRuleGame().RoundIndex, game.RoundIndex + 1);
            }
            if (accepted && !rule.FakeRule() && !rule.SingleCard) {
                Table replay;
                replay.Regenerate(searched, data.Width, data.Height, data.Icons, data.SingleCardSets,
                                  data.RandomReplacementChance, data.JumpChance);
                replay.SetRule(&rule);  // the round's table binds the rule again below
                EXPECT_GE(TableGenerator::GetPassedActions(replay, rule),
                          TableGenerator::MinImportantRuleCells);
            }
            game.GenerateTable(round == 1 ? SearchSeed(*_scene, *_generator) : searched);

            // While the round is played, the search looks at the hidden game's round.
            _generator->Restart(false);
            for (int frame = 0; frame < 90 && !_generator->BestSeedFound(); ++frame) _scene->Frame();
            PlayRound(game, player);  // draws from the global generator in between
            if (game.State != GameState::WonRound) break;
        }
    }
    static std::string Summary(const Game& game) {
        std::string rules;
        for (const auto& rule : game.Rules)
            rules += rule->Name + "/" + std::to_string(rule->DescriptionIndex()) + " ";
        return std::to_string(game.RoundIndex) + " " + std::to_string(game.DifficulityIndex) + " " + rules +
               std::to_string(game.Score) + " " + std::to_string(game.TotalErrorsMade) + " " +
               std::to_string(game.TotalCorrectActions) + " " + std::string(ToString(game.State));
    }

    TestSupport::TempFolder _temp{"saved"};
    const fs::path _folder = _temp.Path() / "prefs";  // made when the store opens
    std::unique_ptr<AssetDatabase> _db;
    Engine::ManualTimeSource _time;
    std::unique_ptr<Engine::Scene> _scene;
    TableGenerator* _generator = nullptr;
    Engine::LogCapture _log;
};
}  // namespace

TEST_F(SavedGameTest, AStoredGameReplaysIntoTheSameGame) {
    Engine::Random::InitState(5);
    auto& played = NewGame<SavedGame>();
    played.NextRound();
    PlayRounds(played, 6, 0.02);
    ASSERT_EQ(played.State, GameState::Playing) << "the log ends with the next round prepared";
    ASSERT_TRUE(SavedGame::ProgressSaved());
    const std::string before = Summary(played);
    const std::string log = played.GenerateGameSave();
    const std::size_t actions = played.Actions().size();

    Engine::Random::InitState(999);  // a restart: the generator stands elsewhere
    auto& rebuilt = NewGame<SavedGame>();
    EXPECT_EQ(Summary(rebuilt), before);
    EXPECT_EQ(rebuilt.GenerateGameSave(), log) << "the rebuilt game goes on with the loaded log";
    EXPECT_EQ(rebuilt.Actions().size(), actions);
    EXPECT_EQ(rebuilt.Table, nullptr);
    EXPECT_FLOAT_EQ(rebuilt.TimeRemaining, played.TimeRemaining);
    EXPECT_EQ(rebuilt.RuleDescriptionTextKey(), played.RuleDescriptionTextKey());

    // The rules' use counts come back too, so "continue" draws the rounds the stored game would have.
    int used = 0;
    for (const Rule* rule : _db->All<Rule>()) {
        EXPECT_EQ(rebuilt.RuleUsageCount(*rule), played.RuleUsageCount(*rule)) << rule->Name;
        used += played.RuleUsageCount(*rule);
    }
    EXPECT_EQ(used, played.RoundIndex);
    std::vector<std::string> next[2];
    const auto state = Engine::Random::State();
    for (SavedGame* game : {&played, &rebuilt}) {
        Engine::Random::SetState(state);
        for (int round = 0; round < 3 && !game->IsOver(); ++round) {
            game->NextRound();
            next[game == &rebuilt].push_back(game->Rules.back()->Name);
        }
    }
    EXPECT_EQ(next[1], next[0]);
}

TEST_F(SavedGameTest, TheLogOfAFirstRoundWaitsForTheFirstActAndMergesFrames) {
    Engine::Random::InitState(1);
    auto& game = NewGame<SavedGame>();
    game.NextRound();
    game.GenerateTable(SearchSeed(*_scene, *_generator));
    game.Update(0.1f);  // the first round's clock waits: nothing recorded
    const Card* card = nullptr;
    for (const Card* candidate : game.Table->Cards())
        if (!card && game.Table->GetRule()->IsSatisfying(candidate)) card = candidate;
    ASSERT_NE(card, nullptr);
    game.TryAct(PlayerAction::Click, card->X, card->Y);
    game.Update(0.1f);
    game.Update(0.2f);
    game.SaveMe();  // no save-me offered in round 1: nothing recorded
    std::vector<std::string> texts;
    for (const auto& action : game.Actions()) texts.push_back(action->ToString().substr(0, 20));
    EXPECT_EQ(texts, (std::vector<std::string>{"{ NextRoundAction: R", "{ GenerateTableActio",
                                               "{ TryActAction: Acti", "{ UpdateAction: Delt"}));
    EXPECT_FLOAT_EQ(static_cast<const UpdateAction&>(*game.Actions().back()).DeltaTime, 0.3f);
}

TEST_F(SavedGameTest, LosingOrWinningTheWholeGameDeletesTheStoredLog) {
    Engine::Random::InitState(3);
    auto& game = NewGame<SavedGame>();
    game.NextRound();
    PlayRounds(game, 2, 0);
    ASSERT_TRUE(SavedGame::ProgressSaved());
    game.GenerateTable(SearchSeed(*_scene, *_generator));
    game.Update(1000);  // out of time
    EXPECT_EQ(game.State, GameState::LostByTime);
    EXPECT_FALSE(SavedGame::ProgressSaved());

    // Winning the last round leaves the log to the results screen; the chain running out past the last
    // stage (EndGame) deletes it.
    auto& winner = NewGame<SavedGame>();
    winner.NextRound();
    PlayRounds(winner, 100, 0);
    EXPECT_EQ(winner.State, GameState::WonWholeGame);
    EXPECT_TRUE(SavedGame::ProgressSaved());
    winner.NextRound();
    EXPECT_EQ(winner.State, GameState::WonWholeGame);
    EXPECT_EQ(winner.RoundBox, nullptr);
    EXPECT_FALSE(SavedGame::ProgressSaved());
}

TEST_F(SavedGameTest, UnreadableOrOutdatedLogsAreRefusedOrIgnored) {
    for (const char* text : {"not base64!", "AAAAAA==", "BQAAAA=="}) {
        SavedGame::SetGameSave(text);
        EXPECT_THROW(NewGame<SavedGame>(), std::runtime_error) << text;
    }
    // Another save version: a new game starts.
    SavedGame::SetGameSave("BAAAAAAAAAAAAAAAAAAAAP////8=");
    ASSERT_TRUE(
        EncryptedPlayerPrefs::SetObject<std::string>(SavedGame::SaveVersionKey, std::string("2")).Ok());
    EXPECT_FALSE(SavedGame::ProgressSaved());
    EXPECT_EQ(NewGame<SavedGame>().RoundIndex, 0);
    // A log whose stored bytes no longer load (damaged on the disk) is not offered: it is set aside, with
    // one error, and a new game starts.
    SavedGame::SetGameSave("BAAAAAAAAAAAAAAAAAAAAP////8=");
    EncryptedPlayerPrefs::Close();
    {
        auto store = Engine::PrefsStore::Open(_folder);
        ASSERT_TRUE(store) << store.Error();
        ASSERT_TRUE((*store)->SetString(SavedGame::ActionsKey, "garbage").Ok());
    }
    ASSERT_TRUE(
        EncryptedPlayerPrefs::Open(_folder, *Denovra::Utility::ResolveStorageSettings(std::nullopt)).Ok());
    {
        Engine::LogCapture log;
        EXPECT_FALSE(SavedGame::ProgressSaved());
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_FALSE(EncryptedPlayerPrefs::HasKey(SavedGame::ActionsKey));
    }
    EXPECT_EQ(NewGame<SavedGame>().RoundIndex, 0);
    // An empty log is a new game too.
    SavedGame::SetGameSave("");
    EXPECT_TRUE(NewGame<SavedGame>().Actions().empty());
}

TEST_F(SavedGameTest, ALastGenerateTableIsReplayedWithSeedMinusOne) {
    GameActionList log;
    auto next = std::make_unique<NextRoundAction>();
    next->RoundIndex = 0, next->RuleIndex = 0, next->DescriptionIndex = 0, next->RandomRoundIndex = -2;
    log.push_back(std::move(next));
    auto generate = std::make_unique<GenerateTableAction>();
    generate->TableSeed = 12345;
    log.push_back(std::move(generate));
    SavedGame::SetGameSave(Denovra::Utility::ToBase64(GameActionSerializer::Serialize(log)));
    auto& game = NewGame<SavedGame>();
    ASSERT_EQ(game.Actions().size(), 2u);
    EXPECT_EQ(static_cast<const GenerateTableAction&>(*game.Actions().back()).TableSeed, -1);
    ASSERT_NE(game.Table, nullptr);
    const auto data = game.GetTableGenerationData();
    auto expected = Table::Generate(-1, data.Width, data.Height, data.Icons, data.SingleCardSets,
                                    data.RandomReplacementChance, data.JumpChance);
    EXPECT_EQ((*game.Table)(0, 0)->ToString(), (*expected)(0, 0)->ToString());
}

TEST_F(SavedGameTest, TheHiddenGameIsOneRoundAheadAndTheSearchedRoundIsPlayed) {
    // The second stage as configured, and one whose round time is above MaxRoundDuration: the real game
    // has paid the surplus out at the end of the round before, the hidden game (which wins no rounds)
    // pays it while it prepares the round. Every stage starts with a round of three rules and there are no
    // random rounds, so the rule that starts the second stage is drawn between the two the first left.
    for (const float laterRoundTime : {20.0f, 45.0f}) {
        SCOPED_TRACE(laterRoundTime);
        GameConfig config = *_db->Config();
        config.Difficulities[1].RoundTime = laterRoundTime;
        config.InitialRounds = {_db->Find<RoundBox>("BoxColumns")};
        config.RandomRounds.clear();
        SavedGame::ClearSavedState();
        Engine::Random::InitState(21);
        auto& game = Game::Create<NextRoundStatisticsSavedGame>(config.InitialRounds, config);
        PlayAheadOfTheHiddenGame(game);
        EXPECT_GE(game.DifficulityIndex, 1) << "the rounds reach the second stage";
        game.Destroy();
    }
    EXPECT_FALSE(GameStatistics::CurrentGameRoundInfos().empty());
}

namespace {
std::unique_ptr<GameAction> Next(int round, int rule, int description, int random) {
    auto action = std::make_unique<NextRoundAction>();
    action->RoundIndex = round, action->RuleIndex = rule, action->DescriptionIndex = description;
    action->RandomRoundIndex = random;
    return action;
}
std::unique_ptr<GameAction> Generate(int seed) {
    auto action = std::make_unique<GenerateTableAction>();
    action->TableSeed = seed;
    return action;
}
std::unique_ptr<GameAction> Tap(int x, int y) {
    auto action = std::make_unique<TryActAction>();
    action->CardX = x, action->CardY = y;
    return action;
}
std::unique_ptr<GameAction> Frame(float deltaTime) {
    auto action = std::make_unique<UpdateAction>();
    action->DeltaTime = deltaTime;
    return action;
}
template <typename... Actions>
std::string Stored(Actions... actions) {
    GameActionList log;
    (log.push_back(std::move(actions)), ...);
    return Denovra::Utility::ToBase64(GameActionSerializer::Serialize(log));
}
}  // namespace

TEST_F(SavedGameTest, ALogTheGameCouldNotHaveRecordedFailsTheRebuild) {
    const auto fresh = [] { return Next(-1, -1, -1, -1); };
    const struct {
        const char* Name;
        std::string Log;
    } cases[] = {
        {"an act before any round", Stored(Tap(0, 0))},
        {"an act before the round's table", Stored(Next(0, 0, 0, -2), Tap(0, 0))},
        {"an act after the next round dropped the table",
         Stored(Next(0, 0, 0, -2), Generate(7), Next(0, 0, 0, -2), Tap(1, 1))},
        {"a table before any round", Stored(Generate(7), Next(0, 0, 0, -2))},
        {"a save-me continues a loss with no table",
         Stored(fresh(), fresh(), fresh(), fresh(), fresh(), Frame(1000), std::make_unique<SaveMeAction>())},
        {"a wording the rule does not have", Stored(Next(0, 0, 7, -2))},
        {"a rule the round does not have", Stored(Next(0, 9, 0, -2))},
        {"a next box the chain does not have", Stored(Next(0, 0, 0, -2), Next(5, 0, 0, -2))},
        {"a cell outside the table", Stored(Next(0, 0, 0, -2), Generate(7), Tap(40, 0))},
        {"a frame time that is not a number", Stored(Next(0, 0, 0, -2), Frame(std::nanf("")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::Random::InitState(4);
        SavedGame::SetGameSave(c.Log);
        EXPECT_THROW(NewGame<NextRoundStatisticsSavedGame>(), std::runtime_error);
        Game::Current()->Destroy();
    }
    // The same actions in an order the game records are rebuilt.
    SavedGame::SetGameSave(Stored(Next(0, 0, 0, -2), Generate(7), Tap(0, 0), Next(0, 0, 0, -2)));
    EXPECT_EQ(NewGame<NextRoundStatisticsSavedGame>().RoundIndex, 2);
}
