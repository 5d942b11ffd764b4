// The boards through the real server: places, ties, slices, the caller's own row, friends, days.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>

#include "framework/utility/time_span.h"
#include "tests/server/server_harness.h"

using namespace ServerHarness;
using Denovra::Utility::TimeSpan;

namespace {

// Divides ticks into days as well as counting them: Midnight is an exact multiple of it, 739,972
// days, which the pruning test uses as a day number.
constexpr std::int64_t Day = TimeSpan::TicksPerDay;
// 2026-12-23 00:00 UTC in ticks, and a clock that moves only when told to.
constexpr std::int64_t Midnight = 639'335'808'000'000'000;

// One row of the model that the server's boards are compared with. Ticks is the moment the player
// reached Score, not the moment of the last message.
struct Entry {
    std::int64_t Id, Score, Ticks;
};

// Gives the expected order of a board: higher score first, then the earlier moment, then the lower
// id. Ids are unique, so no two entries compare equal and the unstable std::sort still has one
// possible result. It sorts its own copy, so the caller's vector keeps its order.
std::vector<Entry> Ranked(std::vector<Entry> entries) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.Score != b.Score) return a.Score > b.Score;
        if (a.Ticks != b.Ticks) return a.Ticks < b.Ticks;
        return a.Id < b.Id;
    });
    return entries;
}

// Every board test runs on each store: the boards must behave the same on both.
class LeaderboardTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    // The order matters: the server opens the store's database, and the client needs the port of a
    // running server.
    void SetUp() override {
        // A skip here also keeps the test body from running, so no test meets the null pointers
        // left behind by the early return.
        if (const auto available = TestStore::Available(GetParam()); !available)
            GTEST_SKIP() << available.Error();
        store = std::make_unique<TestStore>(GetParam());
        server = Start();
        client = std::make_unique<Client>(server->Port());
    }
    // Another server on the same store.
    std::unique_ptr<Server> Start() {
        // Shares the fixture's clock, database path and setup, so a server started later finds the
        // same data at the same moment.
        return std::make_unique<Server>(store->Database(), time, store->Setup());
    }

    // Sets a score for a device and gives its player id.
    std::int64_t Score(const std::string& device, std::int64_t score,
                       std::optional<std::string> google = {}) {
        // The read travels in the same message, after the write, so even a device seen for the
        // first time has an id by then. Results are matched by index: 0 is SetMyScore, 1 is the
        // row with the id.
        const Exchange exchange = client->Send(
            From(device, {SetMyScore(score), GetMyLeaderboardData(LeaderboardType::AllTime, 0)}, google));
        return MyDataResult(exchange, 1).Id;
    }

    // Starting at noon leaves twelve hours before the UTC day changes, so tests that advance a few
    // seconds stay within one daily board. Members are destroyed in reverse order: client, server,
    // store and last the clock the server reads.
    Engine::ManualTimeSource time{Midnight + Day / 2};
    std::unique_ptr<TestStore> store;
    std::unique_ptr<Server> server;
    std::unique_ptr<Client> client;
};

TEST_P(LeaderboardTest, TenThousandPlayersWithTiesInPlaceOrder) {
    // Holds what the server should have stored, one entry for each scoring player. Any score sent
    // outside this bookkeeping would shift the expected places.
    std::vector<Entry> model;
    std::map<std::int64_t, std::string> devices;
    // 7919 and 2,000 share no factor, so a run of 2,000 devices hits each score from 0 to
    // 1,999,000 once. Device 1 gets 7919 % 2000 * 1000 = 1,919,000, and device 2001 gets the same
    // again.
    for (int i = 0; i < 10'000; ++i) {
        // 2,000 distinct scores, so every score is shared by five players; the clock moves every
        // second message, so pairs of players also reach the same score at the same moment.
        const std::int64_t score = (static_cast<std::int64_t>(i) * 7919) % 2000 * 1000;
        if (i % 2 == 0) time.Advance(0.001);
        const std::string device = "device-" + std::to_string(i);
        const std::int64_t id = Score(device, score);
        // The clock has not moved since the message was sent, so this is the very tick at which
        // the server handled it.
        model.push_back({id, score, time.UtcTicks()});
        devices[id] = device;
    }
    // Players sent twice score ties at the same moment: the next pair, with the same score and time.
    time.Advance(1);
    // 1,999,000 is also the loop's highest score, held by five earlier players, so this pair lands
    // at indexes 5 and 6 of the ranking. The declarators run left to right, which registers tie-a
    // first.
    const std::int64_t tieA = Score("tie-a", 1'999'000), tieB = Score("tie-b", 1'999'000);
    // With score and moment equal, only the id decides between the two, so the expected order
    // rests on this.
    ASSERT_LT(tieA, tieB);
    model.push_back({tieA, 1'999'000, time.UtcTicks()});
    model.push_back({tieB, 1'999'000, time.UtcTicks()});
    // Index n of this vector is place n + 1 on the board; the checks below rely on that shift.
    const std::vector<Entry> ranked = Ranked(model);

    const Exchange max = client->Send(From("reader", {GetMaxLeaderboardPlace(LeaderboardType::AllTime)}));
    // Expects 10,002: the reader has sent no score and so takes no place.
    EXPECT_EQ(IntResult(max, 0), static_cast<std::int32_t>(ranked.size()));

    // Each case is start, count and expected rows. From 9,950 only 52 of the 10,002 rows remain, a
    // start of 10,002 is past the end, a count of 500 is cut to 100, and a start of -5 reads from
    // the top with its full 10 rows. The case {3, 7} spans the tied pair.
    for (const auto& [start, count, expected] :
         std::vector<std::tuple<int, int, std::size_t>>{{0, 100, 100},
                                                        {3, 7, 7},
                                                        {4950, 100, 100},
                                                        {9950, 100, 52},
                                                        {10'002, 100, 0},
                                                        {200, 500, 100},
                                                        {-5, 10, 10}}) {
        const Rows rows = SliceResult(
            client->Send(From("reader", {GetLeaderboardSlice(LeaderboardType::AllTime, start, count)})), 0);
        ASSERT_EQ(rows.size(), expected) << start;
        // Mirrors the server's treatment of a negative start, so that -5 is compared from
        // ranked[0].
        const std::size_t first = static_cast<std::size_t>(std::max(start, 0));
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const Entry& want = ranked[first + k];
            EXPECT_EQ(rows[k].Id, want.Id) << start << "+" << k;
            EXPECT_EQ(rows[k].Score, want.Score);
            // Places count from 1: the first row of the slice from 4,950 has place 4,951.
            EXPECT_EQ(rows[k].Position, static_cast<std::int32_t>(first + k + 1));
            EXPECT_EQ(rows[k].RealPosition, rows[k].Position);
            // These players never gave a name, and their rows show the id as text instead.
            EXPECT_EQ(rows[k].Name, std::to_string(want.Id));
            EXPECT_EQ(rows[k].PictureURL, "");
        }
    }

    // The caller's own row: by the stored best, or where a better local best would stand (behind every
    // stored equal score, as it is reached only now).
    for (const std::size_t place : {0u, 1u, 2u, 5000u, 10'001u}) {
        // The map holds only the loop's devices, so an id missing from it belongs to one of the
        // tied pair.
        const Entry& me = ranked[place];
        const std::string& device =
            devices.count(me.Id) ? devices[me.Id] : (me.Id == tieA ? "tie-a" : "tie-b");
        // A local best one below the stored score must be ignored, so the row shows the stored
        // score and place.
        const Exchange stored =
            client->Send(From(device, {GetMyLeaderboardData(LeaderboardType::AllTime, me.Score - 1)}));
        const auto row = MyDataResult(stored, 0);
        EXPECT_EQ(row.Id, me.Id);
        EXPECT_EQ(row.Score, me.Score);
        EXPECT_EQ(row.Position, static_cast<std::int32_t>(place + 1));
        EXPECT_EQ(row.RealPosition, static_cast<std::int32_t>(place + 1));

        // For places 0, 1 and 2 this is the caller's own score of 1,999,000, so nothing improves.
        // For place 5,000 it is 1,500,000 against a stored 1,000,000, and for place 10,001 it is
        // 1,000,000 against 0.
        const std::int64_t local = ranked[place / 2].Score;  // ties with a better entry
        const auto better = MyDataResult(
            client->Send(From(device, {GetMyLeaderboardData(LeaderboardType::AllTime, local)})), 0);
        // Equal scores count as ahead because they were reached earlier. For place 5,000, 7
        // players hold the top score and 5 hold each of the next 499, so 2,502 stand ahead and the
        // expected place is 2,503.
        const auto standsAhead = std::count_if(
            ranked.begin(), ranked.end(), [&](const Entry& e) { return e.Score >= local && e.Id != me.Id; });
        if (local > me.Score) {
            EXPECT_EQ(better.Score, local);
            EXPECT_EQ(better.Position, standsAhead + 1) << place;
        } else {
            EXPECT_EQ(better.Position, static_cast<std::int32_t>(place + 1));
        }
        // RealPosition follows the stored score alone, whatever local best the caller claims.
        EXPECT_EQ(better.RealPosition, static_cast<std::int32_t>(place + 1));
    }

    // A player the server has never seen: where the local best would stand, behind the end of the list.
    const auto stranger = MyDataResult(
        client->Send(From("stranger", {GetMyLeaderboardData(LeaderboardType::AllTime, 1'000'500)})), 0);
    // Asking for the row does not register the device, so there is no id to give.
    EXPECT_EQ(stranger.Id, 0);
    // No stored score equals 1,000,500; the nearest above is 1,001,000. That puts 7 + 998 * 5 =
    // 4,997 players ahead and the stranger at 4,998.
    EXPECT_EQ(stranger.Position, std::count_if(ranked.begin(), ranked.end(), [](const Entry& e) {
                                     return e.Score >= 1'000'500;
                                 }) + 1);
    EXPECT_EQ(stranger.RealPosition, static_cast<std::int32_t>(ranked.size() + 1));

    // A lower score changes nothing; an equal one keeps the moment it was first reached.
    const Entry top = ranked[0];
    // Seven players share the top score. Had the repeated score taken this later moment, the
    // leader would fall behind the other six and the check of head[0] would fail.
    time.Advance(5);
    Score(devices[top.Id], top.Score - 1);
    Score(devices[top.Id], top.Score);
    const Rows head =
        SliceResult(client->Send(From("reader", {GetLeaderboardSlice(LeaderboardType::AllTime, 0, 2)})), 0);
    ASSERT_EQ(head.size(), 2u);
    EXPECT_EQ(head[0].Id, top.Id);
    EXPECT_EQ(head[0].Score, top.Score);
    EXPECT_TRUE(server->Errors().empty());
}

TEST_P(LeaderboardTest, FriendsBoardHoldsTheFriendsAndTheCaller) {
    // The third argument is the Google id by which a friends list finds a player. The caller,
    // d-me, is registered without one and must still appear on the board.
    const std::int64_t ann = Score("d-ann", 300, "g-ann");
    Score("d-bob", 500, "g-bob");
    const std::int64_t cid = Score("d-cid", 100, "g-cid");
    Score("d-stranger", 1000, "g-stranger");
    const std::int64_t me = Score("d-me", 200);
    // Covers two edge cases: g-nobody matches no player, and g-ann is listed twice but must yield
    // one row.
    const std::vector<std::string> friends{"g-ann", "g-cid", "g-nobody", "g-ann"};
    // One message carries the five questions, so they see the same board; the index passed to each
    // result helper below is the call's place in this list.
    const Exchange board =
        client->Send(From("d-me", {GetLeaderboardSlice(LeaderboardType::FriendAllTime, 0, 100, friends),
                                   GetMaxLeaderboardPlace(LeaderboardType::FriendAllTime, friends),
                                   GetMyLeaderboardData(LeaderboardType::FriendAllTime, 250, friends),
                                   GetMyLeaderboardData(LeaderboardType::FriendAllTime, 50, friends),
                                   GetLeaderboardSlice(LeaderboardType::FriendAllTime, 1, 1, friends)}));
    const Rows rows = SliceResult(board, 0);
    // Ann 300, the caller 200 and Cid 100. Bob and the stranger score higher but are not in the
    // list.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Id, ann);
    EXPECT_EQ(rows[1].Id, me);
    EXPECT_EQ(rows[2].Id, cid);
    EXPECT_EQ(rows[2].Position, 3);
    EXPECT_EQ(IntResult(board, 1), 3);
    const auto better = MyDataResult(board, 2);
    EXPECT_EQ(better.Position, 2);  // 250 stands behind Ann's 300 still
    EXPECT_EQ(better.RealPosition, 2);
    // A local best of 50 is below the stored 200, so the stored place stands.
    EXPECT_EQ(MyDataResult(board, 3).Position, 2);
    const Rows second = SliceResult(board, 4);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].Id, me);
    // The place is counted from the top of the friends board, not from the start of the slice.
    EXPECT_EQ(second[0].Position, 2);

    const auto ahead = MyDataResult(
        client->Send(From("d-me", {GetMyLeaderboardData(LeaderboardType::FriendAllTime, 301, friends)})), 0);
    // 301 beats Ann's 300, so the local best would stand first, while the stored 200 keeps its
    // second place.
    EXPECT_EQ(ahead.Position, 1);
    EXPECT_EQ(ahead.RealPosition, 2);
    // Without friends the board is the caller alone.
    EXPECT_EQ(
        IntResult(client->Send(From("d-me", {GetMaxLeaderboardPlace(LeaderboardType::FriendAllTime)})), 0),
        1);
}

TEST_P(LeaderboardTest, DailyBoardHoldsTodaysBestScores) {
    // One minute before the day ends, so the two scores below belong to a day that is over after
    // the next advance.
    time.SetUtcTicks(Midnight + Day - TimeSpan::TicksPerMinute);  // 23:59
    const std::int64_t ann = Score("d-ann", 100);
    const std::int64_t bob = Score("d-bob", 90);
    EXPECT_EQ(IntResult(client->Send(From("x", {GetMaxLeaderboardPlace(LeaderboardType::Daily)})), 0), 2);

    time.Advance(120);  // the next UTC day
    // Zero places at 00:01, though nobody has written since midnight: the board follows the clock
    // and needs no new score to become empty.
    EXPECT_EQ(IntResult(client->Send(From("x", {GetMaxLeaderboardPlace(LeaderboardType::Daily)})), 0), 0);
    Score("d-bob", 50);  // lower than Bob's best, but Bob's best of today
    Score("d-ann", 40);
    Score("d-cid", 70);
    const Exchange today =
        client->Send(From("d-ann", {GetLeaderboardSlice(LeaderboardType::Daily, 0, 100),
                                    GetMyLeaderboardData(LeaderboardType::Daily, 0),
                                    GetLeaderboardSlice(LeaderboardType::AllTime, 0, 100)}));
    // Expected order is Cid 70, Bob 50, Ann 40. Ann's 100 from the day before must not lift her
    // here.
    const Rows daily = SliceResult(today, 0);
    ASSERT_EQ(daily.size(), 3u);
    EXPECT_EQ(daily[0].Score, 70);
    EXPECT_EQ(daily[1].Id, bob);
    EXPECT_EQ(daily[1].Score, 50);
    EXPECT_EQ(daily[2].Id, ann);
    EXPECT_EQ(MyDataResult(today, 1).RealPosition, 3);
    EXPECT_EQ(MyDataResult(today, 1).Score, 40);
    // The same writes leave the all-time bests of Ann and Bob alone: 100 and 90, followed by Cid's
    // 70.
    const Rows allTime = SliceResult(today, 2);
    ASSERT_EQ(allTime.size(), 3u);
    EXPECT_EQ(allTime[0].Id, ann);
    EXPECT_EQ(allTime[0].Score, 100);
}

TEST_P(LeaderboardTest, TheOtherFunctions) {
    using Denovra::Utility::AnyValue;
    // The unknown function sits in the middle on purpose: the call after it must still be
    // answered.
    const Exchange answer = client->Send(From(
        "d", {Call("GetUtcTimeTicks"), Call("GetAdInterval"), Call("GetFriendProgress"),
              Call("SetOneSignalID", {AnyValue::From(std::string("os-1"))}),
              Call("NoSuchFunction", {AnyValue::From(std::int32_t{1})}),
              Call("GetLeaderboardSliceTest",
                   {AnyValue::From(LeaderboardType::AllTime),
                    AnyValue::From(Denovra::Utility::Array<std::string>{}), AnyValue::From(std::int32_t{0}),
                    AnyValue::From(std::int32_t{0}), AnyValue::From(std::int32_t{10})})}));
    ASSERT_TRUE(answer.Answer);
    const auto& responses = answer.Answer->RpcResponses;
    // The checks below index the responses directly, so the count has to hold first.
    ASSERT_EQ(responses.size(), 6u);
    EXPECT_EQ(*responses[0].Result->Arg().Get<std::int64_t>(), time.UtcTicks());
    EXPECT_EQ(IntResult(answer, 1), 3);
    const auto* progress =
        responses[2].Result->Arg().Get<std::map<std::int32_t, Denovra::Utility::Array<std::string>>>();
    // Get gives a pointer, so a result of another type shows up here as null rather than in the
    // dereference below.
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->empty());
    EXPECT_TRUE(responses[3].Result->Arg().IsNull());
    // An unknown function is answered like a call without a result, and with no type name either.
    EXPECT_TRUE(responses[4].Result->Arg().IsNull());
    EXPECT_FALSE(responses[4].Result->TypeName);
    EXPECT_EQ(SliceResult(answer, 5).size(), 0u);  // SetOneSignalID made the player, but without a score
    // Each response names its call.
    for (std::size_t i = 0; i < responses.size(); ++i) EXPECT_TRUE(responses[i].CallID) << i;
    EXPECT_TRUE(answer.Answer->CurrentTimeUtc.IsIdentical(
        Denovra::Utility::DateTime(time.UtcTicks(), Denovra::Utility::DateTimeKind::Utc)));
}

// Only today's board is ever read, so the rows of earlier days go from the store.
TEST_P(LeaderboardTest, DailyRowsOfEarlierDaysArePruned) {
    ASSERT_EQ(client->Send(From("a", {SetMyScore(5)})).Status, 200);
    // A whole day is 86,400 seconds, so the clock goes from noon to noon. The write by b is then
    // the first of the new day.
    time.Advance(static_cast<double>(Day / TimeSpan::TicksPerSecond));
    ASSERT_EQ(client->Send(From("b", {SetMyScore(7)})).Status, 200);
    // The store is read directly from here on, so the client and then the server are shut down
    // first.
    client.reset();
    server.reset();
    // Both stores name a day by its number since tick zero: Midnight / Day is 739,972, so the day
    // of b's score is 739,973.
    const std::int64_t today = Midnight / Day + 1;
    if (store->Kind() == StoreKind::Redis) {
        const std::string board = "maivor:daily:" + std::to_string(today);
        // An exact comparison, so a leftover key of the day before would fail it as well as a
        // missing one.
        EXPECT_EQ(store->RedisKeys("maivor:daily:"), (std::vector<std::string>{board, board + ":members"}));
        return;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store->Database().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* days = nullptr;
    // Grouping gives one row for each day still stored, so a day that was not pruned appears as a
    // second row.
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT day, COUNT(*) FROM daily_scores GROUP BY day", -1, &days, nullptr),
        SQLITE_OK);
    std::vector<std::pair<std::int64_t, std::int64_t>> rows;
    while (sqlite3_step(days) == SQLITE_ROW)
        rows.emplace_back(sqlite3_column_int64(days, 0), sqlite3_column_int64(days, 1));
    // SQLite refuses to close a connection while a statement is still open, so the statement goes
    // first.
    sqlite3_finalize(days);
    sqlite3_close(db);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, today);
    // One score remains, b's; the row of a went with its day.
    EXPECT_EQ(rows[0].second, 1);
}

// The second score of a is written last, so the restarted server must show the improved 9 and not
// the 5 it replaced.
TEST_P(LeaderboardTest, BoardsSurviveARestart) {
    Score("a", 5);
    Score("b", 7);
    time.Advance(10);
    Score("a", 9);
    client.reset();
    server.reset();
    {
        const auto again = Start();
        Client other(again->Port());
        const Exchange read = other.Send(From("a", {GetLeaderboardSlice(LeaderboardType::AllTime, 0, 10),
                                                    GetMaxLeaderboardPlace(LeaderboardType::Daily)}));
        const Rows rows = SliceResult(read, 0);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].Score, 9);
        EXPECT_EQ(rows[1].Score, 7);
        // The clock has moved only ten seconds, so the daily board still holds both players after
        // the restart.
        EXPECT_EQ(IntResult(read, 1), 2);
    }
}

// Load tests seed either store with generated players; seeded alike, both hold the same boards.
TEST(SeededStoresTest, BothStoresSeedTheSamePlayers) {
    if (const auto available = TestStore::Available(StoreKind::Redis); !available)
        GTEST_SKIP() << available.Error();
    constexpr std::int64_t Players = 2'500;  // more than one batch, the last one short
    Engine::ManualTimeSource time{Midnight};
    TestStore sqlite(StoreKind::Sqlite), redis(StoreKind::Redis);
    // Each store object is a temporary that is destroyed at the end of its statement, before a
    // server opens the same data. Both get the same arguments, which the comparison below depends
    // on.
    Maivor::Server::SqliteLeaderboardStore(sqlite.Database(), {.FullSync = false})
        .SeedPlayers(Players, 7, time.UtcTicks());
    Maivor::Server::RedisLeaderboardStore(*Maivor::Server::ParseRedisUrl(redis.Setup().Store))
        .SeedPlayers(Players, 7, time.UtcTicks());
    Server onSqlite(sqlite.Database(), time, sqlite.Setup()), onRedis(redis.Database(), time, redis.Setup());
    Client a(onSqlite.Port()), b(onRedis.Port());

    // Asks for places 1,201 to 1,300, the size of the board and the device's own row, in the order
    // the indexes below expect.
    const auto read = [](Client& client, const std::string& device) {
        return client.Send(From(device, {GetLeaderboardSlice(LeaderboardType::AllTime, 1'200, 100),
                                         GetMaxLeaderboardPlace(LeaderboardType::AllTime),
                                         GetMyLeaderboardData(LeaderboardType::AllTime, 0)}));
    };
    for (const std::string device : {"seed-0", "seed-999", "seed-2499"}) {
        const Exchange fromSqlite = read(a, device), fromRedis = read(b, device);
        const Rows rows = SliceResult(fromSqlite, 0), same = SliceResult(fromRedis, 0);
        ASSERT_EQ(rows.size(), 100u);
        ASSERT_EQ(same.size(), 100u);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(same[k].Id, rows[k].Id) << k;
            EXPECT_EQ(same[k].Score, rows[k].Score) << k;
            EXPECT_EQ(same[k].Position, rows[k].Position) << k;
        }
        // Still 2,500 after the reads, so the seed devices were found as existing players and not
        // added again.
        EXPECT_EQ(IntResult(fromSqlite, 1), Players);
        EXPECT_EQ(IntResult(fromRedis, 1), Players);
        const LeaderboardPlayerData mine = MyDataResult(fromSqlite, 2), also = MyDataResult(fromRedis, 2);
        // Cutting off "seed-" leaves the number, and ids start at 1: seed-0 is player 1 and
        // seed-2499 is player 2,500.
        EXPECT_EQ(mine.Id, std::stoll(device.substr(5)) + 1);
        EXPECT_EQ(also.Id, mine.Id);
        EXPECT_EQ(also.Score, mine.Score);
        EXPECT_EQ(also.Position, mine.Position);
    }
}

// Runs each TEST_P above once for each store, with StoreName supplying the suffix of the test
// name. The seeding test is a plain TEST and runs once, as it opens both stores itself.
INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Redis),
                         StoreName);

}  // namespace
