// The game's state machine: acting, the round clock, the win check, save-me and surplus time.
#include <gtest/gtest.h>

#include "tests/support/game_fixture.h"

using namespace Maivor::Core;
using namespace Maivor::Core::GameTesting;

namespace {

class GameState_ : public ::testing::Test {
  protected:
    // The body runs after _world has been built, so whatever the world draws while it is set up
    // does not shift the numbers the tests start from.
    GameState_() { Engine::Random::InitState(20261223); }

    // Rounds 1 and 2 of the default chain: round 1 won, round 2 started.
    Game& InSecondRound(int spare = 0) {
        // The reference stays good until the next NewGame. Tests that go on to call MakeErrors
        // pass as spare the number of errors they mean to make.
        Game& game = _world.NewGame();
        StartRound(game);
        WinRound(game);
        StartRound(game, spare);
        return game;
    }

    GameWorld _world;
};

TEST_F(GameState_, CreateMakesTheGameCurrentWithoutARoundAndDestroyClearsIt) {
    Game& first = _world.NewGame();
    EXPECT_EQ(Game::Current(), &first);
    // Playing is also the state before round 1, so the state alone does not tell whether there is
    // a Table; it is null until a round has been set up.
    EXPECT_EQ(first.State, GameState::Playing);
    EXPECT_EQ(first.RoundIndex, 0);
    EXPECT_EQ(first.RoundBox, nullptr);
    EXPECT_EQ(first.Table, nullptr);
    EXPECT_TRUE(first.Rules.empty());

    Game& second = _world.NewGame();
    EXPECT_EQ(Game::Current(), &second);
    first.Destroy();  // no longer current: nothing happens
    EXPECT_EQ(Game::Current(), &second);
    second.Destroy();
    EXPECT_EQ(Game::Current(), nullptr);
    EXPECT_EQ(second.State, GameState::Playing);  // still valid until the next game is created
}

// The first act starts the clock of round 1, even a wrong one. Before it, Update returns false and
// counts nothing; after it the same five seconds take 20 s down to 15.
TEST_F(GameState_, TheFirstRoundClockWaitsForTheFirstActLaterRoundsRunAtOnce) {
    Game& game = _world.NewGame();
    StartRound(game, 1);
    ASSERT_EQ(game.RoundIndex, 1);
    EXPECT_FALSE(game.Update(5));
    EXPECT_EQ(game.TimeRemaining, 20.0f);
    EXPECT_EQ(game.RoundTimeWasted, 0.0f);

    MakeErrors(game, 1);
    EXPECT_TRUE(game.Update(5));
    EXPECT_EQ(game.TimeRemaining, 15.0f);
    EXPECT_EQ(game.RoundTimeWasted, 5.0f);

    WinRound(game);
    StartRound(game);
    ASSERT_EQ(game.RoundIndex, 2);
    EXPECT_TRUE(game.Update(2));
    EXPECT_EQ(game.TimeRemaining, game.TotalRoundTime - 2.0f);
    EXPECT_EQ(game.RoundTimeWasted, 2.0f);
}

TEST_F(GameState_, TimeRunningOutStopsAtExactlyZeroAndLosesTheRound) {
    Game& game = InSecondRound();
    const float total = game.TotalRoundTime;
    EXPECT_TRUE(game.Update(total - 1));
    EXPECT_TRUE(game.Update(3.25f));
    EXPECT_EQ(game.State, GameState::LostByTime);
    EXPECT_EQ(game.TimeRemaining, 0.0f);
    EXPECT_EQ(game.RoundTimeWasted, total + 2.25f);
    EXPECT_TRUE(game.IsOver());

    // A lost round neither runs its clock nor takes acts.
    EXPECT_FALSE(game.Update(1));
    EXPECT_EQ(game.RoundTimeWasted, total + 2.25f);
    // Aims at a card the asked rule names, which would be a correct act in a running round.
    // NoAction and the card still on the table therefore come from the lost state.
    const auto [x, y] = NamedBy(*game.Table, *game.CurrentRule()).front();
    EXPECT_EQ(game.TryAct(PlayerAction::Click, x, y), GameActResult::NoAction);
    EXPECT_NE((*game.Table)(x, y), nullptr);
}

// RuleIndex starts at the last entry of Rules and counts down as each rule runs out of cards: 2,
// 1, 0, then -1 when the round is won.
TEST_F(GameState_, TheRulesOfTheStageAreAskedNewestFirstUntilTheRoundIsWon) {
    Game& game = InSecondRound();
    WinRound(game);
    StartRound(game);  // round 3: TapRed, TapGreen, ShakeBlue
    ASSERT_EQ(game.Rules.size(), 3u);
    EXPECT_EQ(game.RuleIndex, 2);
    EXPECT_EQ(game.Rule(), game.Rules[2].get());
    EXPECT_EQ(game.CurrentRule(), game.Rules[2].get());
    EXPECT_EQ(game.Rules[2]->Name, "ShakeBlue");

    // A card of an older rule is wrong while a newer rule is asked.
    const auto red = NamedBy(*game.Table, *game.Rules[0]).front();
    EXPECT_EQ(game.TryAct(PlayerAction::Click, red.first, red.second), GameActResult::Fail);
    EXPECT_EQ(game.RoundErrorsMade, 1);

    const int scoreBefore = game.Score;
    EXPECT_EQ(game.TryAct(PlayerAction::Shake, 0, 0), GameActResult::Success);
    EXPECT_TRUE(NamedBy(*game.Table, *game.Rules[2]).empty());
    EXPECT_EQ(game.Score, scoreBefore + 2);  // once per act, however many cards went
    EXPECT_EQ(game.RuleIndex, 1);
    EXPECT_EQ(game.CurrentRule(), game.Rules[1].get());

    ClearCurrentRule(game);
    EXPECT_EQ(game.RuleIndex, 0);
    EXPECT_EQ(game.CurrentRule(), game.Rules[0].get());

    ClearCurrentRule(game);
    EXPECT_EQ(game.State, GameState::WonRound);
    EXPECT_EQ(game.RuleIndex, -1);
    // Rule() is null once the round is won, so code that runs after a win has to check it before
    // reading the rule.
    EXPECT_EQ(game.Rule(), nullptr);
    EXPECT_EQ(CardCount(*game.Table), 0);
    // A won round takes no more acts.
    EXPECT_EQ(game.TryAct(PlayerAction::Shake, 0, 0), GameActResult::NoAction);
    EXPECT_EQ(game.RoundErrorsMade, 1);
}

// Removing cards with SetCell does not run the win check; TryAct does, even for an act it ignores.
// A shake under a click rule is therefore enough to finish the round.
TEST_F(GameState_, ATableLeftWithoutNamedCardsIsWonAtTheNextActEvenAnIgnoredOne) {
    Game& game = _world.NewGame();
    StartRound(game);  // TapRed
    for (const auto& [x, y] : NamedBy(*game.Table, *game.CurrentRule())) game.Table->SetCell(x, y, nullptr);
    ASSERT_EQ(game.State, GameState::Playing);
    EXPECT_EQ(game.TryAct(PlayerAction::Shake, 0, 0), GameActResult::NoAction);
    EXPECT_EQ(game.State, GameState::WonRound);
}

// A rule with no card on the table can't be cleared by acting, so GenerateTable itself moves past
// it, and wins the round if no rule is left.
TEST_F(GameState_, ARuleWithoutCardsIsSkippedAndATableWithNoneIsWonWhenGenerated) {
    _world.SecondRound.PossibleRules = {&_world.TapPurple};
    Game& game = _world.NewGame();
    StartRound(game);
    WinRound(game);
    game.NextRound();  // TapRed, TapPurple
    // The seed is chosen for Rules[0], since the newer TapPurple rule has no card to look for. Its
    // index 1 is skipped and asking begins at 0.
    game.GenerateTable(SeedNaming(game, *game.Rules[0]));
    EXPECT_EQ(game.RuleIndex, 0);
    EXPECT_EQ(game.CurrentRule(), game.Rules[0].get());
    EXPECT_EQ(game.State, GameState::Playing);

    _world.FirstRound.PossibleRules = {&_world.TapPurple};
    Game& fresh = _world.NewGame();
    fresh.NextRound();
    fresh.GenerateTable(1);
    EXPECT_EQ(fresh.State, GameState::WonRound);
    EXPECT_EQ(fresh.RuleIndex, -1);
    EXPECT_EQ(fresh.Score, 1 * 2);  // round index × multiplier
    EXPECT_EQ(fresh.RoundCorrectActions, 0);
}

struct ActCase {
    const char* Name;
    // A pointer to member, because the table of cases is made apart from any fixture and each test
    // has its own GameWorld; the test resolves it with _world.*.
    const Rule GameWorld::*AskedRule;
    PlayerAction Action;
    // Read for clicks; the other acts go to 0, 0 whatever it says.
    bool OnNamedCard;
    GameActResult Result;
    int Errors;
    int CardsRemoved;
};

// GameState_ is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class WrongKindOfAct : public GameState_, public ::testing::WithParamInterface<ActCase> {};

// In these cases shaking or singing out of turn is ignored, while a click under a shake or sing
// rule is an error that also takes the clicked card, whether or not the rule names it.
TEST_P(WrongKindOfAct, IsIgnoredOrCountedAsTheTableJudges) {
    const ActCase& act = GetParam();
    _world.FirstRound.PossibleRules = {&(_world.*act.AskedRule)};
    Game& game = _world.NewGame();
    game.NextRound();
    game.GenerateTable(SeedFor(game, 2, 1));
    const CellList named = NamedBy(*game.Table, *game.CurrentRule());
    ASSERT_GE(named.size(), 2u);  // the rule stays asked after one card goes
    const auto cell = act.Action != PlayerAction::Click ? std::pair{0, 0}
                      : act.OnNamedCard                 ? named.front()
                                                        : CellsOfNoRule(game).front();
    const int cards = CardCount(*game.Table);

    EXPECT_EQ(game.TryAct(act.Action, cell.first, cell.second), act.Result);
    EXPECT_EQ(game.RoundErrorsMade, act.Errors);
    EXPECT_EQ(game.TotalErrorsMade, act.Errors);
    EXPECT_EQ(CardCount(*game.Table), cards - act.CardsRemoved);
    EXPECT_EQ(game.State, GameState::Playing);
    EXPECT_EQ(game.Score, 0);
}

INSTANTIATE_TEST_SUITE_P(Acts, WrongKindOfAct,
                         ::testing::Values(ActCase{"ShakeDuringClickRule", &GameWorld::TapRed,
                                                   PlayerAction::Shake, false, GameActResult::NoAction, 0, 0},
                                           ActCase{"SingDuringClickRule", &GameWorld::TapRed,
                                                   PlayerAction::Sing, false, GameActResult::NoAction, 0, 0},
                                           ActCase{"SingDuringShakeRule", &GameWorld::ShakeBlue,
                                                   PlayerAction::Sing, false, GameActResult::NoAction, 0, 0},
                                           ActCase{"ClickOnNamedCardDuringShakeRule", &GameWorld::ShakeBlue,
                                                   PlayerAction::Click, true, GameActResult::Fail, 1, 1},
                                           ActCase{"ClickOnOtherCardDuringShakeRule", &GameWorld::ShakeBlue,
                                                   PlayerAction::Click, false, GameActResult::Fail, 1, 1},
                                           ActCase{"ClickOnNamedCardDuringSingRule", &GameWorld::SingGreen,
                                                   PlayerAction::Click, true, GameActResult::Fail, 1, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

// One click under a shake rule does two things at once: it counts an error and takes the last blue
// card. The loss is decided first, so with a limit of 1 the round is lost with RuleIndex still 0
// and no score; with a limit of 2 the same click wins it.
TEST_F(GameState_, AFailedActThatTakesTheLastCardAtTheErrorLimitLosesTheRound) {
    for (const int maxErrors : {1, 2}) {
        SCOPED_TRACE(maxErrors);
        _world.FirstRound.PossibleRules = {&_world.ShakeBlue};
        _world.Config.Difficulities[0].MaxErrors = maxErrors;
        Game& game = _world.NewGame();
        StartRound(game);
        CellList blue = NamedBy(*game.Table, *game.CurrentRule());
        for (std::size_t i = 1; i < blue.size(); ++i)
            game.Table->SetCell(blue[i].first, blue[i].second, nullptr);

        EXPECT_EQ(game.TryAct(PlayerAction::Click, blue[0].first, blue[0].second), GameActResult::Fail);
        EXPECT_EQ(game.RoundErrorsMade, 1);
        if (maxErrors == 1) {
            EXPECT_EQ(game.State, GameState::LostByAction);
            EXPECT_EQ(game.RuleIndex, 0);
            EXPECT_EQ(game.Score, 0);
        } else {
            EXPECT_EQ(game.State, GameState::WonRound);
            EXPECT_EQ(game.Score, 1 * 2);
        }
    }
}

// With 5 stage errors and MaxTries 7, the first two save-mes see 5 and 6 and add a try; the third
// sees 7 and adds none, hence 1, 2, 2. The rounds start with limits of 5, 6 and 7 on the way.
TEST_F(GameState_, AWrongActUsesUpOneCarriedTryDownToZero) {
    _world.LoopOnly();
    _world.Config.Difficulities[0].MaxErrors = 5;
    _world.Config.MaxTries = 7;
    Game& game = _world.NewGame();
    // Save-me between rounds earns a carried try while stage errors + tries stay below MaxTries.
    for (const int expected : {1, 2, 2}) {
        const int carried = game.BonusTries();
        game.NextRound();
        EXPECT_EQ(game.MaxErrors, 5 + carried);  // carried tries raise each following round's limit
        game.SaveMe();
        EXPECT_EQ(game.BonusTries(), expected);
    }
    game.GenerateTable(SeedFor(game, 1, 3));
    // Two tries are spent by the first two errors, and the third finds none. Errors are counted in
    // full either way, so both counters reach 3.
    for (const int expected : {1, 0, 0}) {
        MakeErrors(game, 1);
        EXPECT_EQ(game.BonusTries(), expected);
    }
    EXPECT_EQ(game.RoundErrorsMade, 3);
    EXPECT_EQ(game.TotalErrorsMade, 3);
    // The tries were carried into this round's limit when it started; save-me set its own.
    EXPECT_EQ(game.MaxErrors, 5 + 1);
    EXPECT_EQ(game.State, GameState::Playing);
}

// A continued round gets a full clock, no errors and a limit of 3 + 2 = 5, but keeps its table,
// score, bonus time and the time already wasted. Both ways of losing must lead to the same result.
TEST_F(GameState_, SaveMeAfterALostRoundRestartsItsClockAndErrors) {
    for (const bool byTime : {true, false}) {
        SCOPED_TRACE(byTime ? "by time" : "by action");
        _world.Config.SaveMeBonusTries = 2;
        Game& game = InSecondRound(3);
        game.Update(4);
        if (byTime) {
            game.Update(game.TimeRemaining + 1);
            ASSERT_EQ(game.State, GameState::LostByTime);
        } else {
            MakeErrors(game, 3);
            ASSERT_EQ(game.State, GameState::LostByAction);
        }
        const float wasted = game.RoundTimeWasted;
        const float bonus = game.BonusTime();
        const int score = game.Score;
        const int cards = CardCount(*game.Table);

        game.SaveMe();
        EXPECT_EQ(game.State, GameState::Playing);
        EXPECT_EQ(game.RoundErrorsMade, 0);
        EXPECT_EQ(game.MaxErrors, 3 + 2);
        EXPECT_EQ(game.TimeRemaining, game.TotalRoundTime);
        EXPECT_EQ(game.RoundTimeWasted, wasted);
        // The mark of the last success moves up to the present wasted time, although no correct
        // act was made.
        EXPECT_EQ(game.LastSuccessfullActionTime, wasted);
        EXPECT_EQ(game.BonusTime(), bonus);
        EXPECT_EQ(game.Score, score);
        EXPECT_EQ(CardCount(*game.Table), cards);
        ASSERT_TRUE(game.AdWatchedRound().has_value());
        EXPECT_EQ(*game.AdWatchedRound(), 2);
        EXPECT_TRUE(game.Update(1));
    }
}

// The round is lost with no blue card left, so there is nothing to act on after continuing. SaveMe
// runs the win check itself and goes straight to WonRound instead of Playing.
TEST_F(GameState_, SaveMeAfterTheLastCardWentOnAFailWinsTheRound) {
    _world.FirstRound.PossibleRules = {&_world.ShakeBlue};
    _world.Config.Difficulities[0].MaxErrors = 1;
    Game& game = _world.NewGame();
    StartRound(game);
    CellList blue = NamedBy(*game.Table, *game.CurrentRule());
    for (std::size_t i = 1; i < blue.size(); ++i) game.Table->SetCell(blue[i].first, blue[i].second, nullptr);
    game.TryAct(PlayerAction::Click, blue[0].first, blue[0].second);
    ASSERT_EQ(game.State, GameState::LostByAction);

    game.SaveMe();
    EXPECT_EQ(game.State, GameState::WonRound);
    EXPECT_EQ(game.RuleIndex, -1);
}

// Between rounds means after NextRound and before GenerateTable. There SaveMe lengthens the coming
// round, where after a loss it restarts the clock.
TEST_F(GameState_, SaveMeBetweenRoundsGrantsAdTimeForTheNextRound) {
    _world.Config.AdBonusTime = 12.5f;
    Game& game = _world.NewGame();
    StartRound(game);
    WinRound(game);
    game.NextRound();
    ASSERT_EQ(game.BonusTime(), 0.0f);

    game.SaveMe();
    EXPECT_EQ(game.BonusTime(), 12.5f);
    EXPECT_EQ(game.TimeRemaining, 20 + 12.5f);
    EXPECT_EQ(game.TotalRoundTime, 20 + 12.5f);
    EXPECT_EQ(game.MaxErrors, 3 + 1);
    EXPECT_EQ(game.State, GameState::Playing);

    // Beyond the longest round, the surplus is paid as score at once.
    _world.Config.MaxRoundDuration = 25;
    // The 12.5 s carried over would make 32.5 s, so the new round already starts with a bonus of
    // just 5 s. The score is read afterwards, which leaves SaveMe's own share: 20 + 5 + 12.5 =
    // 37.5, which is 12.5 over 25.
    game.NextRound();
    const int score = game.Score;
    ASSERT_TRUE(game.CanWatchAd());
    game.SaveMe();
    EXPECT_EQ(game.BonusTime(), 5.0f);
    EXPECT_EQ(game.TimeRemaining, 25.0f);
    EXPECT_EQ(game.TotalRoundTime, 25.0f);
    EXPECT_EQ(game.Score, score + 125);  // 12.5 s over, 5 points a second, multiplier 2
}

// Round 2 lies before MinAdRound 3, so CanWatchAd is false. SaveMe respects the same condition and
// leaves state, errors, tries and clock as they were.
TEST_F(GameState_, SaveMeWhenNoAdMayBeWatchedChangesNothing) {
    _world.Config.MinAdRound = 3;
    Game& game = InSecondRound(3);
    MakeErrors(game, 3);
    ASSERT_EQ(game.State, GameState::LostByAction);
    ASSERT_FALSE(game.CanWatchAd());
    const float remaining = game.TimeRemaining;

    game.SaveMe();
    EXPECT_EQ(game.State, GameState::LostByAction);
    EXPECT_EQ(game.RoundErrorsMade, 3);
    EXPECT_EQ(game.MaxErrors, 3);
    EXPECT_EQ(game.BonusTries(), 0);
    EXPECT_EQ(game.TimeRemaining, remaining);
    EXPECT_FALSE(game.AdWatchedRound().has_value());
}

// The offer opens at round 3 and stays until it is taken. Taking it in round 4 closes it until 4 +
// 5 = 9.
TEST_F(GameState_, AnAdIsOfferedFromTheMinimumRoundAndThenEveryFewRounds) {
    _world.LoopOnly();
    _world.Config.MinAdRound = 3;
    _world.Config.RoundsBetweenAds = 5;
    Game& game = _world.NewGame();
    for (int round = 1; round <= 10; ++round) {
        game.NextRound();
        ASSERT_EQ(game.RoundIndex, round);
        const bool expected = round == 3 || round == 4 || round >= 9;
        EXPECT_EQ(game.CanWatchAd(), expected) << "round " << round;
        if (round == 4) game.SaveMe();
    }
    EXPECT_EQ(*game.AdWatchedRound(), 4);
}

struct ExcessCase {
    float BonusTime;
    // The round length handed to ConsumeExcessTime; the excess is this plus BonusTime, less
    // MaxRoundDuration.
    float RoundTime;
    int ScoreGain;
    float BonusAfter;
};

// First case: 12.5 + 50 is 2.5 s over 60, worth 2.5 × 10 × 3 = 75, and the bonus drops to 10. At
// exactly 60, or at 52.5, nothing is taken.
TEST_F(GameState_, SurplusTimeBeyondTheLongestRoundIsPaidAsScoreHalvesToEven) {
    const ExcessCase cases[] = {
        // 60 s at most, 10 points a second, multiplier 3.
        {12.5f, 50, 75, 10},
        {12.5f, 47.5f, 0, 12.5f},  // exactly the longest round
        {12.5f, 40, 0, 12.5f},
    };
    _world.Config.MaxRoundDuration = 60;
    _world.Config.BonusScoreForExcessSecond = 10;
    _world.Config.Difficulities[0] = {10, 3, 3, 0};
    for (const ExcessCase& c : cases) {
        SCOPED_TRACE(c.RoundTime);
        _world.Config.AdBonusTime = c.BonusTime;
        Game& game = _world.NewGame();
        game.NextRound();
        game.SaveMe();  // between rounds: 10 s + bonus stays below 60 s
        ASSERT_EQ(game.BonusTime(), c.BonusTime);
        const int score = game.Score;
        game.ConsumeExcessTime(c.RoundTime);
        EXPECT_EQ(game.Score - score, c.ScoreGain);
        EXPECT_EQ(game.BonusTime(), c.BonusAfter);
    }

    // One point a second, multiplier 1: x.5 points round to the even neighbour.
    const ExcessCase halves[] = {
        {12.5f, 48, 0, 12}, {12.5f, 49, 2, 11}, {12.5f, 50, 2, 10}, {12.5f, 51, 4, 9}, {12.5f, 52, 4, 8},
    };
    _world.Config.BonusScoreForExcessSecond = 1;
    _world.Config.Difficulities[0] = {10, 3, 1, 0};
    // The points round but the time does not: 48 s is 0.5 over, pays 0 and still costs half a
    // second; 49 s pays 2 for 1.5; 50 s pays 2 for 2.5; 51 s pays 4 for 3.5.
    for (const ExcessCase& c : halves) {
        SCOPED_TRACE(c.RoundTime);
        _world.Config.AdBonusTime = c.BonusTime;
        Game& game = _world.NewGame();
        game.NextRound();
        game.SaveMe();
        const int score = game.Score;
        game.ConsumeExcessTime(c.RoundTime);
        EXPECT_EQ(game.Score - score, c.ScoreGain);
        EXPECT_EQ(game.BonusTime(), c.BonusAfter);
    }
}

TEST_F(GameState_, ACorrectActScoresAndMarksItsTimeAndAClickRemembersItsCard) {
    Game& game = InSecondRound();  // TapRed, TapGreen; multiplier 2
    const int score = game.Score;
    game.Update(3);
    const auto green = NamedBy(*game.Table, *game.CurrentRule()).front();
    // A copy, because the click takes the card off the table before its colour is compared.
    const Card card = *(*game.Table)(green.first, green.second);
    EXPECT_EQ(game.TryAct(PlayerAction::Click, green.first, green.second), GameActResult::Success);
    EXPECT_EQ(game.Score, score + 2);
    EXPECT_EQ(game.RoundScoreIncrease(), 2);
    EXPECT_EQ(game.RoundCorrectActions, 1);
    EXPECT_EQ(game.LastSuccessfullActionTime, 3.0f);
    ASSERT_TRUE(game.LastClickedCard.has_value());
    EXPECT_EQ(game.LastClickedCard->Color, card.Color);
    EXPECT_EQ(game.LastClickedCard->X, green.first);

    // A click on an empty cell is passed on, counts nothing and forgets the last card.
    EXPECT_EQ(game.TryAct(PlayerAction::Click, green.first, green.second), GameActResult::NoAction);
    EXPECT_FALSE(game.LastClickedCard.has_value());
    EXPECT_EQ(game.RoundErrorsMade, 0);
    EXPECT_EQ(game.RoundCorrectActions, 1);
}

}  // namespace
