// A message's calls on the Redis store: its writes go to Redis with its next read, so each read must
// still see the message's own writes, a new player is asked for only when one is made, and a Redis
// that lost its scripts is given them again. The first two run on both stores, which must agree.
#include <gtest/gtest.h>

#include <hiredis/hiredis.h>

#include "engine/runtime/clock.h"
#include "tests/server/server_harness.h"

using namespace ServerHarness;

namespace {

class OneMessageTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        if (const auto available = TestStore::Available(GetParam()); !available)
            GTEST_SKIP() << available.Error();
        store = std::make_unique<TestStore>(GetParam());
    }
    void Start(ServerSetup setup = {}) {
        server = std::make_unique<Server>(store->Database(), time, store->Setup(setup));
        client = std::make_unique<Client>(server->Port());
    }
    std::int32_t Players() {
        return IntResult(client->Send(From("reader", {GetMaxLeaderboardPlace(LeaderboardType::AllTime)})), 0);
    }

    Engine::ManualTimeSource time;
    std::unique_ptr<TestStore> store;
    std::unique_ptr<Server> server;
    std::unique_ptr<Client> client;
};

TEST_P(OneMessageTest, EachReadSeesTheWritesBeforeIt) {
    Start();
    ASSERT_EQ(client->Send(From("high", {SetMyScore(90)})).Status, 200);
    ASSERT_EQ(client->Send(From("low", {SetMyScore(50)})).Status, 200);
    const Exchange exchange = client->Send(From(
        "new",
        {GetMyLeaderboardData(LeaderboardType::AllTime, 0), GetMaxLeaderboardPlace(LeaderboardType::AllTime),
         SetMyScore(70), GetMaxLeaderboardPlace(LeaderboardType::AllTime),
         GetMyLeaderboardData(LeaderboardType::AllTime, 0), SetMyScore(95),
         GetLeaderboardSlice(LeaderboardType::Daily, 0, 10), GetMaxLeaderboardPlace(LeaderboardType::Daily),
         SetMyScore(60), GetMyLeaderboardData(LeaderboardType::Daily, 0)}));
    ASSERT_EQ(exchange.Status, 200);
    EXPECT_EQ(MyDataResult(exchange, 0).Id, 0);  // no player before the first write
    EXPECT_EQ(IntResult(exchange, 1), 2);
    EXPECT_EQ(IntResult(exchange, 3), 3);
    const auto afterFirst = MyDataResult(exchange, 4);
    EXPECT_NE(afterFirst.Id, 0);
    EXPECT_EQ(afterFirst.Score, 70);
    EXPECT_EQ(afterFirst.Position, 2);
    const Rows daily = SliceResult(exchange, 6);
    ASSERT_EQ(daily.size(), 3u);
    EXPECT_EQ(daily[0].Id, afterFirst.Id);
    EXPECT_EQ(daily[0].Score, 95);
    EXPECT_EQ(daily[1].Score, 90);
    EXPECT_EQ(IntResult(exchange, 7), 3);
    // A lower score changes nothing.
    const auto last = MyDataResult(exchange, 9);
    EXPECT_EQ(last.Score, 95);
    EXPECT_EQ(last.Position, 1);
}

TEST_P(OneMessageTest, NewPlayersAreAskedForOnlyWhenMade) {
    ServerSetup setup;
    setup.Limits.NewPlayers = {2, 1.0 / 60};  // two at once, one more per minute
    Start(setup);
    EXPECT_EQ(client->Send(From("new-1", {SetMyScore(1)})).Status, 200);
    EXPECT_EQ(client->Send(From("new-2", {SetMyScore(2)})).Status, 200);
    // Refused at its write, after a read: the message leaves nothing behind, and known players and
    // readers are not held up.
    EXPECT_EQ(
        client->Send(From("new-3", {GetMaxLeaderboardPlace(LeaderboardType::AllTime), SetMyScore(3)})).Status,
        429);
    EXPECT_EQ(Players(), 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(client->Send(From("new-1", {SetMyScore(10 + i)})).Status, 200);
    time.Advance(60);
    EXPECT_EQ(client->Send(From("new-3", {SetMyScore(3)})).Status, 200);
    EXPECT_EQ(Players(), 3);
}

INSTANTIATE_TEST_SUITE_P(Stores, OneMessageTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Redis),
                         StoreName);

TEST(RedisStoreTest, ScriptsAreGivenAgainToARedisThatLostThem) {
    if (const auto available = TestStore::Available(StoreKind::Redis); !available)
        GTEST_SKIP() << available.Error();
    const TestStore store(StoreKind::Redis);
    Engine::ManualTimeSource time;
    Server server(store.Database(), time, store.Setup());
    Client client(server.Port());
    ASSERT_EQ(client.Send(From("first", {SetMyScore(40)})).Status, 200);

    // As after a restart of Redis without its script cache, or a replica that took over.
    const auto address = Maivor::Server::ParseRedisUrl(store.Setup().Store);
    ASSERT_TRUE(address);
    redisContext* redis = redisConnect(address->Host.c_str(), address->Port);
    ASSERT_TRUE(redis && !redis->err);
    auto* flushed = static_cast<redisReply*>(redisCommand(redis, "SCRIPT FLUSH"));
    ASSERT_TRUE(flushed && flushed->type == REDIS_REPLY_STATUS);
    freeReplyObject(flushed);
    redisFree(redis);

    const Exchange exchange =
        client.Send(From("second", {SetMyScore(60), GetMyLeaderboardData(LeaderboardType::AllTime, 0)}));
    ASSERT_EQ(exchange.Status, 200);
    EXPECT_EQ(MyDataResult(exchange, 1).Position, 1);
    EXPECT_EQ(IntResult(client.Send(From("reader", {GetMaxLeaderboardPlace(LeaderboardType::AllTime)})), 0),
              2);
    EXPECT_TRUE(server.Errors().empty());
}

}  // namespace
