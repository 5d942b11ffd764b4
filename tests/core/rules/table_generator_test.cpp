/*
 * Checks the search for a table seed that gives a rule enough acts to play. The fixture installs a
 * manual clock and fixes the state of the global generator, so the seeds a search will draw can be
 * foretold and its time slices measured. Some tests call IterationStep or TrySeed directly, others
 * let a Scene run the component frame by frame. GetPassedActions judges a table that was generated
 * first and bound to its rule second; it plays the cards away, so a table is generated anew before
 * it is counted again.
 */
#include "core/rules/table_generator.h"

#include <gtest/gtest.h>

#include "core/play/game.h"
#include "core/rules/assets/asset_database.h"
#include "core/rules/conditions/color_conditions.h"
#include "core/rules/conditions/position_conditions.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scene.h"

using namespace Maivor::Core;
using namespace Maivor::Core::Conditions;

namespace {
// Two icons, three colours, numbers 1-10; rules are built per test.
class SeedSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Clock::Install(&_time);
        Engine::Random::InitState(99);
        red.Name = "Red", blue.Name = "Blue", green.Name = "Green";
        cat.Name = "Cat", dog.Name = "Dog";
        // Unlocking at 0 rounds leaves all three colours open to a card that turns into the other
        // icon.
        for (CardIcon* icon : {&cat, &dog}) icon->ColorUnlocks = {{0, &red}, {0, &blue}, {0, &green}};
        for (CardIcon* icon : {&cat, &dog})
            icons.push_back({icon, {&red, &blue, &green}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0});
        isRed.Name = "IsRed";
        isRed.Color = &red;
        corners.Name = "Corners";
        corners.Positions = {{1, 1}, {2, 1}, {1, 2}};
    }
    // The clock points at _time, a member of this fixture, so it is taken out before the fixture
    // is destroyed.
    void TearDown() override { Engine::Clock::Install(nullptr); }

    Rule MakeRule(std::vector<ConditionFilterPair> conditions, PlayerAction action = PlayerAction::Click) {
        Rule rule;
        rule.Name = "Rule";
        rule.Action = action;
        rule.Descriptions = {{"rule_test_tap", "lose_test_tap", {}}};
        rule.SpecialConditions = std::move(conditions);
        rule.BuildCondition();
        return rule;
    }
    // The seed the next step will try.
    static std::int32_t NextSeed() {
        // Draws the way the search does and then puts the state back, so the coming IterationStep
        // draws the same number. Without the restore, the peek would use up the seed and the step
        // would try the one after it.
        const auto state = Engine::Random::State();
        const int seed = Engine::Random::Range(0, 2147483647);
        Engine::Random::SetState(state);
        return seed;
    }

    Engine::ManualTimeSource _time;
    CardColor red, blue, green;
    CardIcon cat, dog;
    std::vector<GenerationIconInfo> icons;
    IncludesColorCondition isRed;
    PositionCondition corners;
};
}  // namespace

TEST_F(SeedSearch, SingleCardAndFakeRulesTakeTheFirstSeed) {
    Rule fake = MakeRule({});
    Rule single = MakeRule({{&isRed, nullptr}});
    single.SingleCard = true;
    single.SingleCardSets = {{{&cat}, {&red}, {7}}};
    // A rule without conditions and a single-card rule must both accept after one step, with no
    // hunt for four acts.
    for (const Rule* rule : {&fake, &single}) {
        TableGenerator generator;
        std::vector<std::vector<SingleCardSet>> sets;
        if (rule->SingleCard) sets.push_back(rule->SingleCardSets);
        generator.SetSearch(*rule, 5, 6, icons, sets, 0.5f, 0.5f);
        const std::int32_t first = NextSeed();
        generator.IterationStep();
        EXPECT_TRUE(generator.BestSeedFound());
        EXPECT_EQ(generator.BestSeed(), first);
    }
}

TEST_F(SeedSearch, AcceptsTheFirstSeedWithFourActsAndOtherwiseKeepsTheBest) {
    TableGenerator generator;
    // The rule is a temporary that dies with this statement, so the search has to work from a
    // copy.
    generator.SetSearch(MakeRule({{&isRed, nullptr}}), 5, 6, icons, {}, 0.5f, 0.5f);
    std::int32_t tried = 0;
    while (!generator.BestSeedFound()) {
        tried = NextSeed();
        generator.IterationStep();
    }
    EXPECT_EQ(generator.BestSeed(), tried);
    EXPECT_GE(generator.BestSeedActions(), TableGenerator::MinImportantRuleCells);

    // Three named cells: never four acts, so the first seed with the most acts stays.
    TableGenerator capped;
    capped.SetSearch(MakeRule({{&corners, nullptr}}), 5, 6, icons, {}, 0.5f, 0.5f);
    const std::int32_t first = NextSeed();
    // The first seed already reaches three acts and the other 49 can only tie with it, so a tie
    // must not replace the best seed.
    for (int step = 0; step < 50; ++step) capped.IterationStep();
    EXPECT_FALSE(capped.BestSeedFound());
    EXPECT_EQ(capped.BestSeedActions(), 3);
    EXPECT_EQ(capped.BestSeed(), first);
}

TEST_F(SeedSearch, GetPassedActionsCountsCardsActedOnAndStopsAfterTwenty) {
    Table table;
    Rule shake = MakeRule({{&isRed, nullptr}}, PlayerAction::Shake);
    table.Regenerate(3, 6, 8, icons, {}, 0, 0);
    int red = 0;
    // Counted before the act, since the shake takes the cards away; this->red is the colour and
    // plain red the count.
    for (const Card* card : table.Cards()) red += card->Color == &this->red;
    table.SetRule(&shake);
    EXPECT_EQ(TableGenerator::GetPassedActions(table, shake), red);  // one shake takes every red card

    Rule click = MakeRule({});  // a fake rule matches nothing
    NotCondition notRed;
    notRed.Condition = &isRed;
    OrCondition everything;
    everything.Conditions = {&isRed, &notRed};
    Rule all = MakeRule({{&everything, nullptr}});
    table.Regenerate(3, 6, 8, icons, {}, 0, 0);
    table.SetRule(&all);
    // The grid has 48 cells (6 by 8) and every card is named by either isRed or its negation, yet
    // the count ends at 21: it stops once it has passed twenty.
    EXPECT_EQ(TableGenerator::GetPassedActions(table, all), 21);
    table.Regenerate(3, 6, 8, icons, {}, 0, 0);
    table.SetRule(&click);
    EXPECT_EQ(TableGenerator::GetPassedActions(table, click), 0);
}

TEST_F(SeedSearch, RunsOneSlicePerFrameAfterTheWait) {
    Engine::Scene scene;
    scene.SetFixedDeltaTime(0.1f);
    auto& generator = scene.Add(Engine::Object::Create("Table Generator")).AddComponent<TableGenerator>();
    generator.SetSearch(MakeRule({{&corners, nullptr}}), 5, 6, icons, {}, 0.5f, 0.5f);
    _time.SetAdvancePerRead(0.001);  // every stopwatch read costs a millisecond

    generator.StartSearch(true);
    const auto drawsAtStart = Engine::Random::DrawCount();
    // Nine frames of 0.1 s make 0.9 s, short of the one-second wait; the three after them bring it
    // to 1.2 s. Neither count sits on the limit, where float rounding could decide.
    for (int frame = 0; frame < 9; ++frame) scene.Frame();
    EXPECT_EQ(Engine::Random::DrawCount(), drawsAtStart) << "no seed is tried during the first second";
    for (int frame = 0; frame < 3; ++frame) scene.Frame();
    EXPECT_GT(Engine::Random::DrawCount(), drawsAtStart);

    generator.SetUseMaximumTime(true);
    scene.Frame();
    const auto before = Engine::Random::DrawCount();
    scene.Frame();
    // 25 ms at a millisecond per read: about 25 steps, one seed draw each.
    EXPECT_NEAR(static_cast<double>(Engine::Random::DrawCount() - before), 25.0, 2.0);
    EXPECT_TRUE(generator.IsSearching());
}

TEST_F(SeedSearch, RestartSearchesTheGamesRoundWithACopyOfItsRule) {
    Engine::LogCapture quiet;
    const auto db = AssetDatabase::Load(std::string(MAIVOR_SOURCE_DIR) + "/tests/assets");
    ASSERT_EQ(db->ErrorCount(), 0);
    Engine::Scene scene;
    scene.SetFixedDeltaTime(1.0f / 30);
    _time.SetAdvancePerRead(0.001);
    auto& generator = scene.Add(Engine::Object::Create("Table Generator")).AddComponent<TableGenerator>();
    ASSERT_EQ(TableGenerator::Instance(), &generator);

    Game& game = Game::Create<Game>(db->Config()->InitialRounds, *db->Config());
    game.NextRound();
    generator.Restart(false);
    // 90 frames of 1/30 s cap the search at three seconds of scene time, so a search that finds
    // nothing fails the assert below instead of looping on.
    for (int frame = 0; frame < 90 && !generator.BestSeedFound(); ++frame) scene.Frame();
    ASSERT_TRUE(generator.BestSeedFound());
    scene.Frame();
    EXPECT_FALSE(generator.IsSearching()) << "the search ends the frame after it accepts";
    EXPECT_EQ(game.Rule()->Condition().BoundTable(), nullptr) << "the search binds its own copy";

    // The accepted seed holds for the round's own rule (the round's table binds it again below).
    Rule& rule = *game.Rules.back();
    Table replay;
    const auto data = game.GetTableGenerationData();
    // Rebuilds the table from the seed and the round's data alone, so the count below doesn't
    // depend on the search's own table or its copy of the rule.
    replay.Regenerate(generator.BestSeed(), data.Width, data.Height, data.Icons, data.SingleCardSets,
                      data.RandomReplacementChance, data.JumpChance);
    replay.SetRule(&rule);
    // Single-card and fake rules take their first seed without the four-act test, so no minimum is
    // asked of them.
    if (!rule.SingleCard && !rule.FakeRule()) {
        EXPECT_GE(TableGenerator::GetPassedActions(replay, rule), TableGenerator::MinImportantRuleCells);
    }
    game.GenerateTable(generator.BestSeed());
    EXPECT_EQ(rule.Condition().BoundTable(), game.Table.get());
    game.Destroy();
}

TEST_F(SeedSearch, JudgesASeedUnderTheRoundsOwnWording) {
    // Removing a cat under the wording "catch" turns it into a dog, which may be red again and give
    // another act; under "tap" it is simply removed.
    cat.IconReplacements = {{&dog, 0, false, true, true, {"catch"}}};
    Rule asset = MakeRule({{&isRed, nullptr}});
    asset.Descriptions = {{"rule_red_catch", "lose_red_catch", {}}, {"rule_red_tap", "lose_red_tap", {}}};
    int tapWording = 1, catchWording = 0;
    // The index picks the description: 1 is the tap wording, 0 the catch wording.
    const auto round = asset.Instantiate(tapWording);
    const auto other = asset.Instantiate(catchWording);
    ASSERT_EQ(round->ClickActionName(), "tap");

    const auto passed = [&](Rule& rule, std::int32_t seed) {
        Table table;
        // Both chances are 0, so the replacement after a removal is the one thing that can set the
        // two wordings apart on the same seed.
        table.Regenerate(seed, 5, 6, icons, {}, 0, 0);
        table.SetRule(&rule);
        return TableGenerator::GetPassedActions(table, rule);
    };
    TableGenerator generator;
    generator.SetSearch(*round, 5, 6, icons, {}, 0, 0);
    bool wordingMatters = false;
    for (std::int32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const int own = passed(*round, seed);
        EXPECT_EQ(generator.TrySeed(seed), own);
        // One differing seed among the 40 is enough; if none differed, the comparison above would
        // pass even with the wrong wording.
        wordingMatters |= own != passed(*other, seed);
    }
    EXPECT_TRUE(wordingMatters) << "the fixture must tell the two wordings apart";
}
