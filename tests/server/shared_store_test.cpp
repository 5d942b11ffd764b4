// Several maivor-server processes on one Redis store answer as one server does, and a killed one loses
// nothing it acknowledged.
#include <gtest/gtest.h>

#include <map>

#include "tests/server/server_harness.h"
#include "tests/support/server_process.h"

using namespace ServerHarness;
using TestSupport::ServerProcess;

namespace {

// What a reader sees of the boards: every row of the all-time and daily board, and the place of each
// player's own row, as text so a difference shows where it is.
std::string Boards(Client& client, const std::vector<std::string>& devices) {
    std::string seen;
    for (const LeaderboardType type : {LeaderboardType::AllTime, LeaderboardType::Daily}) {
        for (const auto& row :
             SliceResult(client.Send(From("reader", {GetLeaderboardSlice(type, 0, 100)})), 0))
            seen += std::to_string(row.Position) + ". " + std::to_string(row.Id) + " " +
                    std::to_string(row.Score) + "\n";
        for (const std::string& device : devices) {
            const auto mine = MyDataResult(client.Send(From(device, {GetMyLeaderboardData(type, 0)})), 0);
            seen += device + " at " + std::to_string(mine.Position) + " with " + std::to_string(mine.Score) +
                    "\n";
        }
    }
    return seen;
}

class SharedStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto available = TestStore::Available(StoreKind::Redis); !available)
            GTEST_SKIP() << available.Error();
        redis = std::make_unique<TestSupport::RedisProcess>();
        first = std::make_unique<ServerProcess>(Shared());
        second = std::make_unique<ServerProcess>(Shared());
    }
    // A server on the shared Redis store.
    TestSupport::ServerOptions Shared() const {
        return {.Database = folder.Path() / "unused.sqlite", .Store = redis->Url()};
    }
    TempFolder folder;
    std::unique_ptr<TestSupport::RedisProcess> redis;
    std::unique_ptr<ServerProcess> first, second;
};

TEST_F(SharedStoreTest, TwoServersAnswerTheRanksOfOne) {
    ServerProcess alone({.Database = folder.Path() / "alone.sqlite"});
    Client one(alone.Port()), a(first->Port()), b(second->Port());
    // Ties, improvements, a lower score that changes nothing; the shared servers take turns.
    const std::vector<std::pair<std::string, std::int64_t>> scores = {{"p1", 50}, {"p2", 70}, {"p3", 50},
                                                                      {"p4", 90}, {"p1", 70}, {"p5", 50},
                                                                      {"p2", 40}, {"p3", 95}, {"p6", 70}};
    std::vector<std::string> devices;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const auto& [device, score] = scores[i];
        if (std::find(devices.begin(), devices.end(), device) == devices.end()) devices.push_back(device);
        ASSERT_EQ(one.Send(From(device, {SetMyScore(score)})).Status, 200);
        ASSERT_EQ((i % 2 ? b : a).Send(From(device, {SetMyScore(score)})).Status, 200);
        // Each shared server sees the other's write at once.
        ASSERT_EQ(Boards(a, devices), Boards(one, devices)) << "after message " << i;
        ASSERT_EQ(Boards(b, devices), Boards(one, devices)) << "after message " << i;
    }
}

TEST_F(SharedStoreTest, AKilledServerLosesNoAcknowledgedScore) {
    Client a(first->Port()), b(second->Port());
    std::map<std::int64_t, std::int64_t> acknowledged;  // player id → score
    for (int i = 0; i < 40; ++i) {
        const Exchange exchange =
            (i % 2 ? b : a)
                .Send(From("k" + std::to_string(i),
                           {SetMyScore(1000 + i), GetMyLeaderboardData(LeaderboardType::AllTime, 0)}));
        ASSERT_EQ(exchange.Status, 200);
        acknowledged[MyDataResult(exchange, 1).Id] = 1000 + i;
    }
    first->Kill();
    const Rows rows =
        SliceResult(b.Send(From("reader", {GetLeaderboardSlice(LeaderboardType::AllTime, 0, 100)})), 0);
    std::map<std::int64_t, std::int64_t> board;
    for (const auto& row : rows) board[row.Id] = row.Score;
    EXPECT_EQ(board, acknowledged);
    // A server started after the kill reads the same.
    ServerProcess again(Shared());
    Client c(again.Port());
    board.clear();
    for (const auto& row :
         SliceResult(c.Send(From("reader", {GetLeaderboardSlice(LeaderboardType::AllTime, 0, 100)})), 0))
        board[row.Id] = row.Score;
    EXPECT_EQ(board, acknowledged);
}

}  // namespace
