/*
 * Checks how a list of game actions is turned into bytes and back. A record is a four-byte type
 * code followed by its four-byte fields, with no count or length around it, so the code alone
 * tells the reader how far the record goes. The tests build a sample log of five different
 * actions, compare its bytes and texts, and then feed in logs that must fail with a runtime_error.
 */
#include "core/records/game_action.h"

#include <gtest/gtest.h>

using namespace Maivor::Core;

namespace {
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// The list owns its actions through unique pointers, so each call builds a new log. The negative
// numbers show that signs survive the trip.
GameActionList SampleLog() {
    GameActionList log;
    auto next = std::make_unique<NextRoundAction>();
    next->RoundIndex = 2, next->RuleIndex = 0, next->DescriptionIndex = 1, next->RandomRoundIndex = -2;
    log.push_back(std::move(next));
    auto generate = std::make_unique<GenerateTableAction>();
    generate->TableSeed = 12345;
    log.push_back(std::move(generate));
    auto act = std::make_unique<TryActAction>();
    act->Action = PlayerAction::Shake, act->CardX = 3, act->CardY = -1;
    log.push_back(std::move(act));
    auto update = std::make_unique<UpdateAction>();
    update->DeltaTime = 1.2345f;
    log.push_back(std::move(update));
    log.push_back(std::make_unique<SaveMeAction>());
    return log;
}
}  // namespace

TEST(GameActionLog, WritesEachRecordAsItsTypeCodeAndLittleEndianFields) {
    GameActionList one;
    one.push_back(std::move(SampleLog().front()));
    EXPECT_EQ(GameActionSerializer::Serialize(one),
              Bytes({4, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(GameActionSerializer::Serialize({}).empty());
    EXPECT_TRUE(GameActionSerializer::Deserialize({}).empty());

    const auto bytes = GameActionSerializer::Serialize(SampleLog());
    // Four bytes of code plus the fields: 4 + 16, 4 + 4, 4 + 12, 4 + 4, and 4 for the action
    // without fields.
    EXPECT_EQ(bytes.size(), 20u + 8 + 16 + 8 + 4);
    const auto read = GameActionSerializer::Deserialize(bytes);
    ASSERT_EQ(read.size(), 5u);
    std::vector<std::string> texts;
    for (const auto& action : read) texts.push_back(action->ToString());
    EXPECT_EQ(
        texts,
        (std::vector<std::string>{
            "{ NextRoundAction: RoundIndex = 2, RuleIndex = 0, DescriptionIndex = 1, RandomRoundIndex = -2 }",
            "{ GenerateTableAction: TableSeed = 12345 }",
            "{ TryActAction: Action = Shake, CardX = 3, CardY = -1 }", "{ UpdateAction: DeltaTime = 1.235 }",
            "{ SaveMeAction }"}));
    EXPECT_EQ(static_cast<UpdateAction&>(*read[3]).DeltaTime, 1.2345f);  // bit for bit
}

TEST(GameActionLog, NewActionsCarryTheirDefaults) {
    EXPECT_EQ(static_cast<NextRoundAction&>(*GameAction::Make(4)).RandomRoundIndex, -1);
    EXPECT_EQ(static_cast<GenerateTableAction&>(*GameAction::Make(5)).TableSeed, -1);
    // An unknown code gives null here; Deserialize reports the same codes as an error.
    EXPECT_EQ(GameAction::Make(0), nullptr);
    EXPECT_EQ(GameAction::Make(6), nullptr);
}

// In the third case 3 is a whole record without fields, so 9 is read as the next code. The fourth
// stops two bytes into a four-byte field, the fifth inside the code itself.
TEST(GameActionLog, UnreadableLogsFailWithTheirErrors) {
    const struct {
        std::vector<std::uint8_t> Bytes;
        std::string Error;
    } cases[] = {
        {Bytes({0, 0, 0, 0}), "Unknown action type"},
        {Bytes({6, 0, 0, 0}), "Unknown action type"},
        {Bytes({3, 0, 0, 0, 9, 0, 0, 0}), "Unknown action type"},
        {Bytes({5, 0, 0, 0, 1, 2}), "Unable to read beyond the end of the stream."},
        {Bytes({3, 0}), "Unable to read beyond the end of the stream."},
    };
    for (const auto& c : cases) {
        try {
            GameActionSerializer::Deserialize(c.Bytes);
            ADD_FAILURE() << "no error for " << c.Error;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), c.Error);
        }
    }
}
