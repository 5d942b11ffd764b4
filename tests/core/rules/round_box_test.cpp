/*
 * Checks how a round box chooses the box that follows it, how names become text, when a random box
 * is on offer, and how the game configuration answers with defaults and table sizes. The round box
 * tests compare the engine generator's DrawCount before and after a call, which tells a fresh draw
 * from a recorded or empty choice. Their fixture reseeds that generator, because its state is
 * shared by the whole process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/rules/game_config.h"
#include "core/rules/round_box.h"
#include "engine/runtime/random.h"

using namespace Maivor::Core;

namespace {

class RoundBoxes : public ::testing::Test {
  protected:
    RoundBoxes() {
        a.Name = "A";
        b.Name = "B";
        c.Name = "C(Clone)";
        // gtest builds a new fixture for each test, so every test here starts from the same
        // sequence whatever ran before it.
        Engine::Random::InitState(11);
    }
    RoundBox a, b, c, box;
};

TEST_F(RoundBoxes, ARecordedIndexGivesTheBoxThatWasDrawn) {
    // Nulls take no index: a, b and c answer to 0, 1 and 2 although they sit at 1, 3 and 4 of the
    // vector.
    box.NextRounds = {nullptr, &a, nullptr, &b, &c, nullptr};
    std::vector<const RoundBox*> seen;
    for (int i = 0; i < 40; ++i) {
        const auto before = Engine::Random::DrawCount();
        const RoundBoxChoice drawn = box.GetNext(-1);
        EXPECT_GT(Engine::Random::DrawCount(), before);
        ASSERT_GE(drawn.Index, 0);
        ASSERT_LT(drawn.Index, 3);  // counted without the missing entries
        ASSERT_NE(drawn.Box, nullptr);
        // Read again after the first call so that only the replay is measured. A recorded index
        // must cost no draw, or the draws after it would shift.
        const auto replayDraws = Engine::Random::DrawCount();
        const RoundBoxChoice replayed = box.GetNext(drawn.Index);
        EXPECT_EQ(replayed.Box, drawn.Box);
        EXPECT_EQ(replayed.Index, drawn.Index);
        EXPECT_EQ(Engine::Random::DrawCount(), replayDraws);
        if (std::find(seen.begin(), seen.end(), drawn.Box) == seen.end()) seen.push_back(drawn.Box);
    }
    EXPECT_EQ(seen.size(), 3u);

    EXPECT_EQ(box.GetNext(0).Box, &a);
    EXPECT_EQ(box.GetNext(2).Box, &c);
    EXPECT_THROW(box.GetNext(3), std::out_of_range);
}

TEST_F(RoundBoxes, NoNextBoxEndsTheStage) {
    for (const auto& next :
         {std::vector<const RoundBox*>{}, std::vector<const RoundBox*>{nullptr, nullptr}}) {
        box.NextRounds = next;
        // With no box to choose, the start value comes back as it was given. Even 5 is accepted,
        // whereas an index past the end throws once there are boxes.
        for (int start : {-1, 0, 5}) {
            const auto before = Engine::Random::DrawCount();
            const RoundBoxChoice choice = box.GetNext(start);
            EXPECT_EQ(choice.Box, nullptr);
            EXPECT_EQ(choice.Index, start);
            EXPECT_EQ(Engine::Random::DrawCount(), before);
        }
    }
}

TEST_F(RoundBoxes, TextFormsDropTheCloneSuffix) {
    EXPECT_EQ(c.ToString(), "C");
    Round round;
    round.Name = "Round 3(Clone)";
    EXPECT_EQ(round.ToString(), "Round 3");
    RandomRoundBox random;
    // The marker is removed wherever it stands, at the front as well as at the end.
    random.Name = "(Clone)Extra(Clone)";
    EXPECT_EQ(random.ToString(), "Extra");
}

TEST(RandomRoundBox, ByDefaultOffersFromRoundTwoOnWithoutEnd) {
    RandomRoundBox box;
    EXPECT_EQ(box.MinRoundIndex, 2);
    // A maximum of -1 means no upper limit, which is why round 1000000 is still offered.
    EXPECT_EQ(box.MaxRoundIndex, -1);
    EXPECT_FALSE(box.Offers(0));
    EXPECT_FALSE(box.Offers(1));
    EXPECT_TRUE(box.Offers(2));
    EXPECT_TRUE(box.Offers(1000000));
    box.MinRoundIndex = 3;
    // Both bounds are inclusive: 3 and 5 are offered, 2 and 6 are not.
    box.MaxRoundIndex = 5;
    EXPECT_FALSE(box.Offers(2));
    EXPECT_TRUE(box.Offers(3));
    EXPECT_TRUE(box.Offers(5));
    EXPECT_FALSE(box.Offers(6));
}

TEST(GameConfig, Defaults) {
    const GameConfig config;
    EXPECT_EQ(config.MaxRoundDuration, 30.0f);
    EXPECT_EQ(config.RoundsBetweenAds, 5);
    EXPECT_EQ(config.MinAdRound, 5);
    EXPECT_EQ(config.AdBonusTime, 15.0f);
    EXPECT_EQ(config.BonusScoreForExcessSecond, 5);
    EXPECT_EQ(config.SaveMeBonusTries, 1);
    EXPECT_EQ(config.MaxTries, 7.0f);
    EXPECT_EQ(config.WonWholeGameTextKey, "");
    EXPECT_EQ(config.RandomReplacementChance, 0.5f);
    EXPECT_EQ(config.JumpChance, 0.5f);
    EXPECT_EQ(config.RandRoundChanceIncrease, 0.1f);
    EXPECT_EQ(config.RandRoundChanceDecrease, 0.4f);
    EXPECT_EQ(config.RandRoundResetInterval, 10);
    EXPECT_TRUE(config.InitialRounds.empty() && config.RandomRounds.empty() && config.TimeBonuses.empty() &&
                config.ErrorBonuses.empty() && config.Difficulities.empty() && config.TableSizes.empty());
}

TEST(GameConfig, TheTableSizeOfARoundIsTheLatestStartedEntry) {
    GameConfig config;
    EXPECT_EQ(config.TableSizeFor(0), nullptr);
    // The entries are out of order, and two of them start at round 4. Round 9 takes the largest
    // start not above 9, which is 4, and of the two the one listed first wins, giving 5 by 6
    // rather than 9 by 9.
    config.TableSizes = {{4, 5, 6}, {0, 3, 4}, {4, 9, 9}, {2, 4, 4}, {10, 6, 7}};
    struct Case {
        int RoundIndex;
        int Width, Height;
    };
    const Case cases[] = {{0, 3, 4}, {1, 3, 4}, {2, 4, 4},  {3, 4, 4},
                          {4, 5, 6}, {9, 5, 6}, {10, 6, 7}, {99, 6, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.RoundIndex);
        const TableSize* size = config.TableSizeFor(c.RoundIndex);
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(size->Width, c.Width);
        EXPECT_EQ(size->Height, c.Height);
    }
    // Round 0 lies before the first start, so the answer is null and not the nearest entry.
    config.TableSizes = {{1, 3, 3}};
    EXPECT_EQ(config.TableSizeFor(0), nullptr);
}

}  // namespace
