// Round progression: bonuses of a won round, stages, random rounds, rule draws, replay of recorded choices
// and the data handed to table generation.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/runtime/log.h"
#include "tests/support/game_fixture.h"

using namespace Maivor::Core;
using namespace Maivor::Core::GameTesting;

namespace {

// Gives each test its own world, whose configuration the test changes before it asks for a game.
// Several games of one world can be in use together, which the replay and twin tests rely on.
class Progression : public ::testing::Test {
  protected:
    // A fixed seed makes the draws of a test repeat from run to run.
    Progression() { Engine::Random::InitState(4711); }

    // Round 1 of the default chain (TapRed), with at least two red cards and `spare` cards of no rule.
    Game& InFirstRound(int spare) {
        // The round has to be started first, because the table and its seed are made for the rule
        // that the round brings.
        Game& game = _world.NewGame();
        game.NextRound();
        game.GenerateTable(SeedFor(game, 2, spare));
        return game;
    }

    GameWorld _world;
};

// One played round, given as errors made and seconds let pass, with the names of the two tiers it
// should earn.
struct TierCase {
    int Errors;
    float Wasted;
    const char* ErrorTier;
    const char* TimeTier;
};

TEST_F(Progression, AWonRoundEarnsTheLastTierWhoseThresholdItReaches) {
    // Thresholds 0, 1, 3 for errors and 0, 10, 20 for seconds, configured out of order.
    _world.Config.ErrorBonuses = {
        {3, 1, 300, "e3", false}, {0, 4, 100, "e0", true}, {1, 2, 200, "e1", false}};
    _world.Config.TimeBonuses = {
        {20, 0.5f, 3, "t20", false}, {0, 8, 1, "t0", true}, {10, 2, 2, "t10", false}};
    // The limits leave room for the worst case of 5 errors and 25 seconds. With the usual 20
    // seconds the round would run out before it could be won.
    _world.Config.Difficulities[0].MaxErrors = 10;
    _world.Config.Difficulities[0].RoundTime = 40;
    // Reaching a threshold exactly is enough: 1 error earns e1. With 2 errors and 15 seconds the
    // next thresholds, 3 and 20, are not reached, so e1 and t10 stay.
    const TierCase cases[] = {
        {0, 5, "e0", "t0"},   {1, 10, "e1", "t10"}, {2, 15, "e1", "t10"},
        {3, 20, "e3", "t20"}, {5, 25, "e3", "t20"}, {0, 0, "e0", "t0"},
    };
    for (const TierCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Errors) + " errors, " + std::to_string(c.Wasted) + " s");
        Game& game = InFirstRound(5);
        const auto red = NamedBy(*game.Table, *game.CurrentRule()).front();
        game.TryAct(PlayerAction::Click, red.first, red.second);  // starts the first round's clock
        game.Update(c.Wasted);
        MakeErrors(game, c.Errors);
        // Tiers are chosen at the moment the round is won, so both pointers are still null while
        // it is being played.
        EXPECT_EQ(game.ErrorBonus, nullptr);
        EXPECT_EQ(game.TimeBonus, nullptr);
        WinRound(game);

        ASSERT_EQ(game.State, GameState::WonRound);
        ASSERT_NE(game.ErrorBonus, nullptr);
        ASSERT_NE(game.TimeBonus, nullptr);
        EXPECT_EQ(game.ErrorBonus->NameKey, c.ErrorTier);
        EXPECT_EQ(game.TimeBonus->NameKey, c.TimeTier);
        // Multiplier 2: every correct act, round index 1, then both tiers' score.
        const int expected =
            2 * game.RoundCorrectActions + 2 * 1 + 2 * (game.ErrorBonus->ScoreAdd + game.TimeBonus->ScoreAdd);
        // With 2 errors and 15 seconds the tiers are worth 200 and 2 points, which adds 2 * 202 =
        // 404 to the score.
        EXPECT_EQ(game.Score, expected);
        EXPECT_EQ(game.RoundScoreIncrease(), expected);
        // For the same case the time is 2 + 2 = 4 seconds. Unlike the score, it is not multiplied.
        EXPECT_EQ(game.BonusTime(), game.ErrorBonus->TimeAdd + game.TimeBonus->TimeAdd);
    }
}

struct TimeAddCase {
    float TimeAdd;
    float TakenBonusTime;
    float BonusAfter;
};

TEST_F(Progression, ATierPaysItsTimeLessWhatTheStageTakesNeverBelowZeroAndLossesInFull) {
    // A gain is reduced but stops at zero: 5 less 2 pays 3, and 5 less 7 pays 0. A loss is not
    // reduced further: -2 stays -2 and does not become -9.
    const TimeAddCase cases[] = {{5, 7, 0}, {5, 2, 3}, {5, 0, 5}, {-2, 7, -2}, {0, 7, 0}};
    for (const TimeAddCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.TimeAdd) + " less " + std::to_string(c.TakenBonusTime));
        // A single tier is awarded whatever its threshold.
        _world.Config.ErrorBonuses = {{4, c.TimeAdd, 10, "only", false}};
        _world.Config.Difficulities[0].TakenBonusTime = c.TakenBonusTime;
        Game& game = InFirstRound(0);
        WinRound(game);
        ASSERT_NE(game.ErrorBonus, nullptr);
        EXPECT_EQ(game.ErrorBonus->NameKey, "only");
        EXPECT_EQ(game.BonusTime(), c.BonusAfter);
        // The time a stage takes away leaves the score alone, so the tier's 10 points count in
        // full in every case.
        EXPECT_EQ(game.Score, 2 * game.RoundCorrectActions + 2 + 2 * 10);

        game.NextRound();
        // Bonus time is paid out when the next round starts, on top of the stage's 20 seconds: a
        // bonus of 3 gives 23 and a loss of 2 gives 18.
        EXPECT_EQ(game.TotalRoundTime, 20 + c.BonusAfter);
    }
}

TEST_F(Progression, WithoutTiersNothingIsAwardedOrPaid) {
    Game& game = InFirstRound(0);
    WinRound(game);
    // A null tier after a won round is a regular outcome, so code that shows the bonuses has to
    // allow for it.
    EXPECT_EQ(game.ErrorBonus, nullptr);
    EXPECT_EQ(game.TimeBonus, nullptr);
    EXPECT_EQ(game.Score, 2 * game.RoundCorrectActions + 2);
    EXPECT_EQ(game.BonusTime(), 0.0f);
}

TEST_F(Progression, AStageEndsWhenItsChainRunsOutAndTheLastStageWinsTheWholeGame) {
    _world.Second.NextRounds = {};  // stages of two rounds: First, Second
    _world.SecondRound.NewIcons = {&_world.Owl};
    // A threshold of zero is reached by any round, so each won round counts as accurate and quick.
    // The tiers pay no time and no points, which keeps the round times and scores below simple.
    _world.Config.ErrorBonuses = {{0, 0, 0, "accurate", true}};
    _world.Config.TimeBonuses = {{0, 0, 0, "quick", true}};
    Game& game = _world.NewGame();

    StartRound(game);
    EXPECT_FALSE(game.DifficultyIncreased);
    // While the chain goes on, this is the current stage's own round time.
    EXPECT_EQ(game.TimeForNextStage(), 20.0f);
    WinRound(game);
    EXPECT_EQ(game.QuickRounds, 0);  // counted when the next round starts
    EXPECT_EQ(game.AccurateRounds, 0);

    // Second has no next box, so from here on the stage is known to end with this round.
    StartRound(game);
    EXPECT_EQ(game.QuickRounds, 1);
    EXPECT_EQ(game.AccurateRounds, 1);
    EXPECT_EQ(game.TimeForNextStage(), 15.0f);  // the next stage's round time
    WinRound(game);
    // The chain has run out, but the game is won only when no further stage is left.
    EXPECT_EQ(game.State, GameState::WonRound);  // another stage follows

    game.NextRound();
    EXPECT_TRUE(game.DifficultyIncreased);
    EXPECT_EQ(game.DifficulityIndex, 1);
    // The count within the stage starts again at 1, while RoundIndex keeps counting over the whole
    // game.
    EXPECT_EQ(game.CurrentDifficulityRoundIndex, 1);
    EXPECT_EQ(game.RoundIndex, 3);
    // A new stage forgets the rules of the one before, leaving just the rule drawn for its first
    // round.
    ASSERT_EQ(game.Rules.size(), 1u);
    EXPECT_EQ(game.Rules[0]->Name, "TapRed");
    EXPECT_EQ(game.RuleIndex, 0);
    EXPECT_EQ(game.RoundBox, &_world.First);
    EXPECT_EQ(game.MaxErrors, 2);
    EXPECT_EQ(game.TotalRoundTime, 15.0f);
    {
        const auto data = game.GetTableGenerationData();
        std::vector<const CardIcon*> icons;
        for (const auto& info : data.Icons) icons.push_back(info.Icon);
        // Icons are forgotten with the stage as well. The Owl returns when the second round of
        // this stage opens it.
        EXPECT_EQ(icons, (std::vector<const CardIcon*>{&_world.Cat, &_world.Dog}));  // not the Owl of stage 1
    }
    game.GenerateTable(SeedFor(game));
    WinRound(game);
    EXPECT_EQ(game.State, GameState::WonRound);

    game.NextRound();  // Second opens the Owl again
    EXPECT_FALSE(game.DifficultyIncreased);
    EXPECT_EQ(game.CurrentDifficulityRoundIndex, 2);
    EXPECT_EQ(game.GetTableGenerationData().Icons.size(), 3u);
    game.GenerateTable(SeedFor(game));
    const int quick = game.QuickRounds;
    // Score and acts are noted before the last round, since earlier rounds were scored with
    // another multiplier.
    const int scoreBefore = game.Score;
    const int actsBefore = game.TotalCorrectActions;
    WinRound(game);
    EXPECT_EQ(game.State, GameState::WonWholeGame);  // known as soon as the last round is won
    EXPECT_TRUE(game.IsOver());
    EXPECT_EQ(game.RuleLoseTextKey(), "won_whole_game");
    // The second stage multiplies by 3: three points for each correct act of this round and 4 * 3
    // = 12 for round index 4. The tiers add nothing.
    EXPECT_EQ(game.Score, scoreBefore + 3 * (game.TotalCorrectActions - actsBefore) + 4 * 3);

    // Asking for a round after the win keeps the state and the round index, but clears the box,
    // the round and the table. Callers have to check IsOver before they use those pointers.
    game.NextRound();
    EXPECT_EQ(game.State, GameState::WonWholeGame);
    EXPECT_EQ(game.RoundBox, nullptr);
    EXPECT_EQ(game.Round(), nullptr);
    EXPECT_EQ(game.Table, nullptr);
    EXPECT_EQ(game.RoundIndex, 4);
    EXPECT_EQ(game.QuickRounds, quick);  // the winning round is not counted
}

TEST_F(Progression, ABoxWithOnlyMissingNextBoxesEndsTheStage) {
    // Null entries do not count as next boxes, so this list acts like an empty one.
    _world.First.NextRounds = {nullptr, nullptr};
    // With one stage left, the end of the chain is also the end of the game.
    _world.Config.Difficulities.resize(1);
    Game& game = _world.NewGame();
    StartRound(game);
    EXPECT_EQ(game.TimeForNextStage(), 20.0f);  // no next stage: this one's time
    WinRound(game);
    EXPECT_EQ(game.State, GameState::WonWholeGame);
}

TEST_F(Progression, TheRandomRoundChanceIsClearedAtTheResetInterval) {
    _world.LoopOnly();
    _world.Config.RandRoundChanceIncrease = 0.1f;
    _world.Config.RandRoundResetInterval = 5;
    Game& game = _world.NewGame();
    // The chance is cleared and then raised within the same step, so it restarts at 0.1 and not at
    // 0. This happens in rounds 4, 9 and 14, five rounds apart.
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.4f,
                              0.5f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.1f};
    for (int round = 1; round <= 14; ++round) {
        // The recorded -2 stands for a round that was not random. It keeps luck out of the test,
        // so the chance changes by the increase and the reset alone.
        game.NextRound(RoundChoices{0, 0, 0, -2});
        ASSERT_EQ(game.RoundIndex, round);
        EXPECT_NEAR(game.RandomRoundProbability(), expected[round - 1], 1e-5f) << "round " << round;
    }
}

TEST_F(Progression, ADrawnRandomRoundWithoutCandidatesIsReportedAsZeroAndPlaysThePlannedRound) {
    _world.LoopOnly();
    _world.Config.RandRoundChanceIncrease = 1;
    _world.Config.RandRoundChanceDecrease = -0.25f;  // added, like the increase
    Game& game = _world.NewGame();
    game.NextRound();
    // The first round raised the chance from 0 to 1, so the next round is certain to come up as a
    // random one.
    ASSERT_EQ(game.RandomRoundProbability(), 1.0f);

    const RoundChoices made = game.NextRound(RoundChoices{});
    // The result is 0 and not -2: the chance did come up, although there was no candidate to
    // choose. A replay needs that difference to arrive at the same chance.
    EXPECT_EQ(made.RandomRoundIndex, 0);
    EXPECT_EQ(game.RoundBox, &_world.Loop);
    // The chance is lowered even though the planned round was played: 1 + -0.25 = 0.75.
    EXPECT_EQ(game.RandomRoundProbability(), 0.75f);
}

TEST_F(Progression, ARandomRoundPlaysTheCandidatesRuleWithThePlannedBoxsIconsAndNextBoxes) {
    // The configuration keeps pointers to these local rounds and boxes, so they have to live as
    // long as the game asks for rounds.
    Round early, special;
    early.Name = "EarlyRound";
    early.PossibleRules = {&_world.TapPurple};
    special.Name = "SpecialRound";
    special.PossibleRules = {&_world.ShakeBlue};
    special.NewIcons = {};
    RandomRoundBox onlyFirst, fromSecond;
    // The range of 1 to 1 excludes this box in round 2, where the random round is requested.
    onlyFirst.Name = "OnlyFirst";
    onlyFirst.MinRoundIndex = 1;
    onlyFirst.MaxRoundIndex = 1;
    onlyFirst.Rounds = {&early};
    fromSecond.Name = "FromSecond";  // defaults: from round 2 on, no end
    // Null entries are skipped here and in the list of boxes below. That leaves the special round
    // as the single candidate, at index 0.
    fromSecond.Rounds = {nullptr, &special};
    _world.Config.RandomRounds = {&onlyFirst, nullptr, &fromSecond};
    _world.Config.RandRoundChanceDecrease = 0.4f;
    _world.SecondRound.NewIcons = {&_world.Owl};
    Game& game = _world.NewGame();
    game.NextRound();

    // The last value asks for candidate 0, while each -1 leaves its choice to be drawn.
    const RoundChoices made = game.NextRound(RoundChoices{-1, -1, -1, 0});
    ASSERT_NE(game.RoundBox, nullptr);
    // The round is played from a box made for it, which joins the candidate's rules to the planned
    // box's icons and next boxes.
    EXPECT_NE(game.RoundBox, &_world.Second);
    EXPECT_EQ(game.RoundBox->NextRounds, _world.Second.NextRounds);
    ASSERT_NE(game.Round(), nullptr);
    EXPECT_EQ(game.Round()->PossibleRules, special.PossibleRules);
    EXPECT_EQ(game.Round()->NewIcons, _world.SecondRound.NewIcons);
    EXPECT_EQ(game.Rules.back()->Name, "ShakeBlue");
    EXPECT_EQ(made.RuleIndex, 0);
    EXPECT_EQ(game.AvailableIcons().back().Icon, &_world.Owl);
    // The decrease is added once with its sign, so a positive one raises the chance from 0 to 0.4.
    EXPECT_FLOAT_EQ(game.RandomRoundProbability(), 0.4f);
    // The configuration is left as it was.
    EXPECT_EQ(_world.Second.Round, &_world.SecondRound);
    EXPECT_TRUE(special.NewIcons.empty());
    EXPECT_EQ(_world.SecondRound.PossibleRules, (std::vector<const Rule*>{&_world.TapGreen}));

    game.NextRound();
    // The game goes on from the planned box's next boxes, so a random round does not shift the
    // chain.
    EXPECT_EQ(game.RoundBox, &_world.Third);
}

// Lists the names in the order the rules were drawn, so the newest is last.
std::vector<std::string> NamesOfRules(const Game& game) {
    std::vector<std::string> names;
    for (const auto& rule : game.Rules) names.push_back(rule->Name);
    return names;
}

TEST_F(Progression, EachDrawTakesOneOfTheLeastDrawnRulesCountedByAssetName) {
    _world.LoopRound.PossibleRules = {&_world.TapRed, &_world.TapGreen, &_world.ShakeBlue};
    // The rule has to hold whatever is drawn, so it is tried with 20 seeds.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Engine::Random::InitState(seed);
        // Has to be repeated for each seed, because the end of the loop body points the
        // configuration at another chain.
        _world.LoopOnly();
        Game& game = _world.NewGame();
        for (int round = 1; round <= 6; ++round) {
            const RoundChoices made = game.NextRound(RoundChoices{});
            ASSERT_GE(made.RuleIndex, 0);
            ASSERT_LT(made.RuleIndex, 3);
            EXPECT_EQ(game.Rules.back()->Name,
                      _world.LoopRound.PossibleRules[static_cast<std::size_t>(made.RuleIndex)]->Name);
            // Drawing among the least used means that three rounds use up all three rules. The
            // counts are then level, at 1 after round 3 and 2 after round 6.
            if (round == 3 || round == 6) {
                const auto names = NamesOfRules(game);
                EXPECT_EQ(std::set<std::string>(names.end() - 3, names.end()).size(), 3u);
                for (const Rule* possible : _world.LoopRound.PossibleRules)
                    EXPECT_EQ(game.RuleUsageCount(*possible), round / 3);
            }
        }
        // A recorded choice is a use as well: a game rebuilt from its log draws on as the stored one did.
        game.NextRound(RoundChoices{0, 1, 0, -2});
        EXPECT_EQ(game.Rules.back()->Name, "TapGreen");
        // TapGreen stood at 2 after six rounds, and the recorded choice of index 1 makes it 3.
        EXPECT_EQ(game.RuleUsageCount(_world.TapGreen), 3);
        EXPECT_EQ(game.RuleUsageCount(*game.Rules.back()), 3);  // a copy counts as its asset

        // Another round with a rule of the same name shares its count.
        Rule redTwin(_world.TapRed);
        Round twinRound;
        twinRound.Name = "TwinRound";
        twinRound.PossibleRules = {&redTwin, &_world.TapGreen, &_world.ShakeBlue};
        RoundBox twinBox;
        twinBox.Name = "TwinBox";
        twinBox.Round = &twinRound;
        twinBox.NextRounds = {&_world.Loop};
        _world.First.NextRounds = {&twinBox};
        _world.Config.InitialRounds = {&_world.First};
        Game& shared = _world.NewGame();
        shared.NextRound();  // TapRed, drawn once
        // Round 2 offers the twin, but its name already counts 1 through TapRed, so green or blue
        // is drawn. Round 3, back in the Loop box, takes the one that is left. The three names
        // therefore differ.
        for (int round = 2; round <= 3; ++round) shared.NextRound();
        const auto names = NamesOfRules(shared);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
        EXPECT_EQ(shared.RuleUsageCount(_world.TapRed), 1);
        // The twin box ends with this pass of the loop, so the link to it must be undone before
        // the next game is built.
        _world.First.NextRounds = {&_world.Second};
    }
}

// What a round's choices produced, to compare a drawn run with its replay.
struct RoundOutcome {
    std::string Box;
    std::string Round;
    std::string Rule;
    int Description;
    int RoundIndex;
    // Compared exactly and not within a tolerance: a replay has to repeat the same steps, so the
    // values should match to the bit.
    float Probability;
    bool operator==(const RoundOutcome&) const = default;
};

// Needs a round in play, since the box, the round and the last rule are dereferenced. Callers
// check that the game is not over first.
RoundOutcome OutcomeOf(const Game& game) {
    return {game.RoundBox->Name,     game.Round()->Name,
            game.Rules.back()->Name, game.Rules.back()->DescriptionIndex(),
            game.RoundIndex,         game.RandomRoundProbability()};
}

TEST_F(Progression, ReplayingRecordedChoicesGivesTheSameRoundsAndDrawsNothingForThem) {
    Round special, other;
    special.Name = "SpecialRound";
    special.PossibleRules = {&_world.ShakeBlue, &_world.SingGreen};
    other.Name = "OtherRound";
    other.PossibleRules = {&_world.TapGreen};
    RandomRoundBox randoms;
    randoms.Name = "Randoms";
    randoms.MinRoundIndex = 1;
    randoms.Rounds = {&special, &other};
    _world.Config.RandomRounds = {&randoms};
    // A large increase with a moderate decrease makes plain and random rounds alternate often
    // enough for a run of 12 to hold both.
    _world.Config.RandRoundChanceIncrease = 0.6f;
    _world.Config.RandRoundChanceDecrease = -0.3f;
    _world.LoopRound.PossibleRules = {&_world.TapRed, &_world.TapGreen, &_world.ShakeBlue};
    // Two initial boxes, and two next boxes for First, give the box draw a real choice that a
    // replay could get wrong.
    _world.Config.InitialRounds = {&_world.First, &_world.Loop};
    _world.First.NextRounds = {&_world.Second, &_world.Loop};
    _world.Config.Difficulities.resize(1);
    constexpr int Rounds = 12;

    Game& drawn = _world.NewGame();
    std::vector<RoundChoices> recorded;
    std::vector<RoundOutcome> outcomes;
    std::vector<std::uint64_t> drawnDraws;
    std::vector<Engine::RandomState> before;
    for (int round = 0; round < Rounds && !drawn.IsOver(); ++round) {
        // The state is taken before the round, so a replay can start the same round from exactly
        // the same point.
        before.push_back(Engine::Random::State());
        const std::uint64_t start = Engine::Random::DrawCount();
        const RoundChoices c = drawn.NextRound(RoundChoices{});
        drawnDraws.push_back(Engine::Random::DrawCount() - start);
        // The call that ends the game yields no round, so it is neither recorded nor described.
        if (drawn.IsOver()) break;
        recorded.push_back(c);
        outcomes.push_back(OutcomeOf(drawn));
    }
    ASSERT_GE(recorded.size(), 4u);
    std::set<int> randomChoices;
    for (const RoundChoices& c : recorded) randomChoices.insert(c.RandomRoundIndex);
    EXPECT_TRUE(randomChoices.count(-2) && randomChoices.size() > 1)
        << "the run should hold plain and random rounds";

    // Replays from the drawn run's generator states and from unrelated ones make the same choices and
    // the same number of draws: only the counters' keys, never a choice.
    std::vector<std::uint64_t> replayDraws[2];
    for (int run = 0; run < 2; ++run) {
        Game& replay = _world.NewGame();
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            SCOPED_TRACE(i);
            // Run 0 starts each round from the state the drawn game had, run 1 from an unrelated
            // seed. A replay that drew a choice for itself could pass the first by luck but would
            // differ in the second.
            if (run == 0)
                Engine::Random::SetState(before[i]);
            else
                Engine::Random::InitState(1000 + i);
            const std::uint64_t start = Engine::Random::DrawCount();
            const RoundChoices c = replay.NextRound(recorded[i]);
            replayDraws[run].push_back(Engine::Random::DrawCount() - start);
            EXPECT_EQ(c.RoundIndex, recorded[i].RoundIndex);
            EXPECT_EQ(c.RuleIndex, recorded[i].RuleIndex);
            EXPECT_EQ(c.DescriptionIndex, recorded[i].DescriptionIndex);
            EXPECT_EQ(c.RandomRoundIndex, recorded[i].RandomRoundIndex);
            EXPECT_EQ(OutcomeOf(replay), outcomes[i]);
            // A fresh round draws once each for its box (initial or next, even from a single entry), the
            // random-round chance, the candidate when the chance came up, the rule and the wording; the
            // replay draws none of them, only the counters' keys as the fresh round does.
            const std::uint64_t choiceDraws = 4 + (recorded[i].RandomRoundIndex >= 0 ? 1 : 0);
            EXPECT_EQ(drawnDraws[i], replayDraws[run][i] + choiceDraws);
        }
    }
    // The number of draws in a replay depends on the recorded choices and not on the generator's
    // state.
    EXPECT_EQ(replayDraws[0], replayDraws[1]);
}

// The hidden next-round game of a saved game relies on this: a game that played its rounds and a twin that
// only prepared them make the same choices from the same generator state, although the played one has
// tiers, score and bonus time that the twin lacks.
TEST_F(Progression, APlayedGameAndAnUnplayedTwinChooseAlikeFromTheSameGeneratorState) {
    Round special;
    special.Name = "SpecialRound";
    special.PossibleRules = {&_world.TapGreen, &_world.TapRed};
    RandomRoundBox randoms;
    randoms.Name = "Randoms";
    randoms.Rounds = {&special};
    _world.Config.RandomRounds = {&randoms};
    _world.Config.RandRoundChanceIncrease = 0.5f;
    _world.Config.RandRoundChanceDecrease = -0.4f;
    // Both games share these tiers, but only the played one wins rounds and earns them.
    _world.Config.ErrorBonuses = {{0, 3, 5, "accurate", true}, {2, 1, 1, "sloppy", false}};
    _world.Config.TimeBonuses = {{0, 2, 5, "quick", true}};
    _world.Config.Difficulities[0].MaxErrors = 10;
    _world.LoopRound.PossibleRules = {&_world.TapRed, &_world.TapGreen};
    _world.Config.InitialRounds = {&_world.First, &_world.Loop};
    _world.First.NextRounds = {&_world.Loop, &_world.Second};
    _world.Second.NextRounds = {&_world.Loop};

    Game& twin = _world.NewGame();
    Game& played = _world.NewGame();
    for (int round = 1; round <= 8; ++round) {
        SCOPED_TRACE(round);
        // The state is taken again in every round, because playing in between may move the
        // generator on for one game but not for the other.
        const Engine::RandomState state = Engine::Random::State();
        const RoundChoices a = played.NextRound(RoundChoices{});
        // Winds the generator back, so the twin draws from the same point as the played game did.
        Engine::Random::SetState(state);
        const RoundChoices b = twin.NextRound(RoundChoices{});
        EXPECT_EQ(std::tie(a.RoundIndex, a.RuleIndex, a.DescriptionIndex, a.RandomRoundIndex),
                  std::tie(b.RoundIndex, b.RuleIndex, b.DescriptionIndex, b.RandomRoundIndex));
        ASSERT_EQ(OutcomeOf(played), OutcomeOf(twin));

        played.GenerateTable(SeedFor(played, 1, 2));
        // Even rounds earn the sloppy tier with 2 errors and odd rounds the accurate one, so bonus
        // time and score vary while the choices are compared.
        MakeErrors(played, round % 2 == 0 ? 2 : 0);
        WinRound(played);
        ASSERT_EQ(played.State, GameState::WonRound);
    }
    // Confirms that the played game really gathered what the twin lacks. Without that, the
    // comparison would prove little.
    EXPECT_GT(played.QuickRounds, 0);
    EXPECT_GT(played.BonusTime(), 0.0f);
}

TEST_F(Progression, TheTableSizeIsTheLatestThatTheRoundOfTheStageReached) {
    _world.LoopOnly();
    // The entries give the round, the width and the height, out of order and with two for round 2.
    // Of those two the one listed first counts, so rounds 2 and 3 are 4 by 4 and round 4 moves on
    // to 6 by 5.
    _world.Config.TableSizes = {{4, 6, 5}, {0, 3, 3}, {2, 4, 4}, {2, 5, 5}};
    _world.Config.RandomReplacementChance = 0.25f;
    _world.Config.JumpChance = 0.75f;
    Game& game = _world.NewGame();
    const std::pair<int, int> expected[] = {{3, 3}, {4, 4}, {4, 4}, {6, 5}, {6, 5}};
    for (const auto& [width, height] : expected) {
        game.NextRound();
        SCOPED_TRACE(static_cast<int>(game.CurrentDifficulityRoundIndex));
        const TableGenerationData data = game.GetTableGenerationData();
        EXPECT_EQ(data.Width, width);
        EXPECT_EQ(data.Height, height);
        EXPECT_EQ(data.RandomReplacementChance, 0.25f);
        EXPECT_EQ(data.JumpChance, 0.75f);
        game.GenerateTable(SeedFor(game));
        EXPECT_EQ(game.Table->Width(), width);
        EXPECT_EQ(game.Table->Height(), height);
        EXPECT_EQ(game.Table->JumpChance(), 0.75f);
    }

    // Round 1 reaches no entry of this list, and asking for the table data then throws; there is
    // no default size.
    _world.Config.TableSizes = {{2, 4, 4}};
    Game& tooEarly = _world.NewGame();
    tooEarly.NextRound();
    EXPECT_THROW(tooEarly.GetTableGenerationData(), std::out_of_range);
}

TEST_F(Progression, AnIconOffersTheColoursAndNumbersItsRoundsPlayedHaveOpened) {
    _world.LoopOnly();
    // The looping round opens the same icon each time, which shows that a repeated opening adds no
    // second entry.
    _world.LoopRound.NewIcons = {&_world.Owl};
    Game& game = _world.NewGame();
    struct Expected {
        // Counts the rounds since the icon was opened, so it is 0 in the round that brings it.
        int RoundsPlayed;
        std::vector<const CardColor*> Colors;
        std::vector<int> Numbers;
    };
    const Expected expected[] = {
        {0, {&_world.Blue}, {1}},
        {1, {&_world.Blue}, {1}},
        {2, {&_world.Red, &_world.Blue}, {1}},
        {3, {&_world.Red, &_world.Blue}, {1, 5}},
    };
    for (const Expected& e : expected) {
        game.NextRound();  // opening the Owl again keeps its count
        const auto data = game.GetTableGenerationData();
        ASSERT_EQ(data.Icons.size(), 1u);
        EXPECT_EQ(data.Icons[0].Icon, &_world.Owl);
        EXPECT_EQ(data.Icons[0].RoundsPlayed, e.RoundsPlayed);
        EXPECT_EQ(data.Icons[0].Colors, e.Colors);
        EXPECT_EQ(data.Icons[0].Numbers, e.Numbers);
    }
}

TEST_F(Progression, SingleCardSetsComeFromTheRulesOfTheStageOldestFirst) {
    const SingleCardSet red{{&_world.Cat}, {&_world.Red}, {1}};
    const SingleCardSet green{{&_world.Dog}, {&_world.Green}, {2}};
    const SingleCardSet blue{{&_world.Cat}, {&_world.Blue}, {3}};
    _world.TapRed.SingleCard = true;
    _world.TapRed.SingleCardSets = {red};
    _world.TapGreen.SingleCardSets = {blue};  // not a single-card rule: its sets are not used
    _world.ShakeBlue.SingleCard = true;
    _world.ShakeBlue.SingleCardSets = {green, blue};
    Game& game = _world.NewGame();
    // Three rounds bring in the three rules prepared above, and none of them has to be played for
    // its sets to count.
    for (int round = 0; round < 3; ++round) game.NextRound();
    const auto sets = game.GetTableGenerationData().SingleCardSets;
    // There is one entry for each single-card rule, holding all of its sets. The rule without the
    // flag leaves no empty entry, so the size is 2 and not 3.
    ASSERT_EQ(sets.size(), 2u);
    ASSERT_EQ(sets[0].size(), 1u);
    EXPECT_EQ(sets[0][0].Colors, red.Colors);
    ASSERT_EQ(sets[1].size(), 2u);
    EXPECT_EQ(sets[1][0].Icons, green.Icons);
    EXPECT_EQ(sets[1][1].Numbers, blue.Numbers);
}

TEST_F(Progression, ConfigurationFaultsAndImpossibleRecordedChoicesEndTheOperationWithAnError) {
    struct Fault {
        const char* Name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*Break)(GameWorld&);
        RoundChoices Recorded;
    };
    const Fault faults[] = {
        {"no initial boxes", [](GameWorld& w) { w.Config.InitialRounds.clear(); }, {-1, -1, -1, -1}},
        {"no possible rules", [](GameWorld& w) { w.FirstRound.PossibleRules.clear(); }, {-1, -1, -1, -1}},
        {"no stages", [](GameWorld& w) { w.Config.Difficulities.clear(); }, {-1, -1, -1, -1}},
        {"initial box beyond the list", [](GameWorld&) {}, {1, -1, -1, -1}},
        {"rule beyond the list", [](GameWorld&) {}, {0, 1, -1, -1}},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.Name);
        // Each fault damages a world of its own, so it cannot cause the error expected from the
        // next one.
        GameWorld world;
        fault.Break(world);
        Game& game = world.NewGame();
        // A recorded index outside its list is an error. It is not replaced by a fresh draw, which
        // would let a replay drift away from its record unnoticed.
        EXPECT_THROW(game.NextRound(fault.Recorded), std::out_of_range);
    }
}

TEST_F(Progression, AStageWithoutIconsLogsAnErrorAndOffersNone) {
    _world.FirstRound.NewIcons = {};
    Game& game = _world.NewGame();
    game.NextRound();
    // The capture starts after the round has begun, so the list below holds what asking for the
    // table data logged.
    Engine::LogCapture log;
    const auto data = game.GetTableGenerationData();
    EXPECT_TRUE(data.Icons.empty());
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"iconGenInfos.Count == 0"}));
}

}  // namespace
