// Many clients at once, and a server killed in the middle of a stream of scores.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <fstream>
#include <map>
#include <set>

#include "tests/server/server_harness.h"
#include "tests/support/server_process.h"

using namespace ServerHarness;

namespace {

std::map<std::int64_t, std::int64_t> WholeBoard(Client& client) {
    std::map<std::int64_t, std::int64_t> scores;
    for (std::int32_t start = 0;; start += 100) {
        const Rows rows = SliceResult(
            client.Send(From("reader", {GetLeaderboardSlice(LeaderboardType::AllTime, start, 100)})), 0);
        for (const auto& row : rows) scores[row.Id] = row.Score;
        if (rows.size() < 100) return scores;
    }
}

// On each store: the Redis store's commands of many messages share its connections.
class ConcurrentClientsTest : public ::testing::TestWithParam<StoreKind> {};

TEST_P(ConcurrentClientsTest, ManyClientsAtOnce) {
    if (const auto available = TestStore::Available(GetParam()); !available)
        GTEST_SKIP() << available.Error();
    const TestStore store(GetParam());
    Engine::SystemTimeSource time;
    Server server(store.Database(), time, store.Setup());
    constexpr int Clients = 8, Messages = 60;
    std::mutex mutex;
    std::map<std::int64_t, std::int64_t> sent;  // player id → score
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < Clients; ++c) {
        threads.emplace_back([&, c] {
            Client client(server.Port());
            for (int m = 0; m < Messages; ++m) {
                const std::int64_t score = c * 1000 + m;
                const Exchange exchange = client.Send(
                    From(std::string("c").append(std::to_string(c)).append("-").append(std::to_string(m)),
                         {SetMyScore(score), GetMyLeaderboardData(LeaderboardType::AllTime, score),
                          GetMaxLeaderboardPlace(LeaderboardType::AllTime)}));
                if (exchange.Status != 200 || !exchange.Answer) {
                    ++failures;
                    continue;
                }
                const auto row = MyDataResult(exchange, 1);
                // The message saw its own score: the caller stands on the board it counted.
                if (row.Score != score || row.RealPosition > IntResult(exchange, 2)) ++failures;
                const std::lock_guard lock(mutex);
                sent[row.Id] = score;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, 0);
    ASSERT_EQ(sent.size(), static_cast<std::size_t>(Clients * Messages));
    Client reader(server.Port());
    EXPECT_EQ(WholeBoard(reader), sent);
    EXPECT_TRUE(server.Errors().empty());
}

// Devices on many connections at once, their first messages among them: each device gets one player,
// its best is the highest score sent, and a server started again on the store shows the same boards.
TEST_P(ConcurrentClientsTest, OneDeviceOnManyConnections) {
    if (const auto available = TestStore::Available(GetParam()); !available)
        GTEST_SKIP() << available.Error();
    const TestStore store(GetParam());
    Engine::SystemTimeSource time;
    constexpr int Clients = 8, Devices = 20, Messages = 3;
    constexpr std::int64_t Best = Messages * Clients - 1;
    std::map<std::int64_t, std::int64_t> board;
    {
        Server server(store.Database(), time, store.Setup());
        std::mutex mutex;
        std::map<int, std::set<std::int64_t>> players;  // device → the player ids its answers named
        std::atomic<int> failures{0};
        std::barrier start(Clients);
        std::vector<std::thread> threads;
        for (int c = 0; c < Clients; ++c) {
            threads.emplace_back([&, c] {
                Client client(server.Port());
                for (int d = 0; d < Devices; ++d) {
                    // Every client sends the first message of a device at the same moment.
                    start.arrive_and_wait();
                    for (int m = 0; m < Messages; ++m) {
                        // Scores of the clients interleave, so later messages are sometimes lower.
                        const std::int64_t score = m * Clients + c;
                        const Exchange exchange = client.Send(
                            From("device-" + std::to_string(d),
                                 {SetMyScore(score), GetMyLeaderboardData(LeaderboardType::Daily, 0)}));
                        if (exchange.Status != 200 || !exchange.Answer) {
                            ++failures;
                            continue;
                        }
                        // The caller's own daily row holds at least the score it just sent.
                        const auto row = MyDataResult(exchange, 1);
                        if (row.Score < score) ++failures;
                        const std::lock_guard lock(mutex);
                        players[d].insert(row.Id);
                    }
                }
            });
        }
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(failures, 0);
        for (const auto& [device, ids] : players) EXPECT_EQ(ids.size(), 1u) << "device-" << device;
        Client reader(server.Port());
        board = WholeBoard(reader);
        EXPECT_EQ(board.size(), static_cast<std::size_t>(Devices));
        for (const auto& [id, score] : board) EXPECT_EQ(score, Best) << "player " << id;
        EXPECT_TRUE(server.Errors().empty());
    }
    Server again(store.Database(), time, store.Setup());
    Client reader(again.Port());
    EXPECT_EQ(WholeBoard(reader), board);
    const Rows daily =
        SliceResult(reader.Send(From("reader", {GetLeaderboardSlice(LeaderboardType::Daily, 0, 100)})), 0);
    EXPECT_EQ(daily.size(), static_cast<std::size_t>(Devices));
    for (const auto& row : daily) EXPECT_EQ(row.Score, Best) << "player " << row.Id;
}

INSTANTIATE_TEST_SUITE_P(Stores, ConcurrentClientsTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Redis), StoreName);

// Every answered score is on the board of a server started on these files.
void ExpectAllAnswered(const std::filesystem::path& database,
                       const std::map<std::int64_t, std::int64_t>& answered, std::int64_t absent = -1) {
    Engine::SystemTimeSource time;
    Server again(database, time);
    Client reader(again.Port());
    const auto board = WholeBoard(reader);
    for (const auto& [id, score] : answered) {
        const auto it = board.find(id);
        ASSERT_NE(it, board.end()) << "player " << id << " lost";
        EXPECT_EQ(it->second, score);
    }
    EXPECT_FALSE(board.contains(absent));
    EXPECT_TRUE(again.Errors().empty());
}

// Killed while its commits are in the durability log only (checkpoints far apart), or while
// checkpoints apply them to the database all the time (the kill lands in one or between two).
class KilledServerTest : public ::testing::TestWithParam<const char*> {};

TEST_P(KilledServerTest, LosesNoAnsweredScore) {
    TempFolder folder;
    const auto database = folder.Path() / "kill.sqlite";
    std::mutex mutex;
    std::map<std::int64_t, std::int64_t> answered;
    {
        // One address makes every player here: new players are not rate limited.
        TestSupport::ServerProcess process(
            {.Database = database,
             .Sync = "full",
             .Threads = 0,
             .ExtraArguments = {"--new-player-rate", "0", "--checkpoint-ms", GetParam()}});
        ASSERT_GT(process.Port(), 0);
        std::atomic<bool> stop{false};
        std::atomic<int> count{0};
        std::atomic<int> running{4};
        std::vector<std::thread> streams;
        for (int s = 0; s < 4; ++s) {
            streams.emplace_back([&, s] {
                Client client(process.Port());
                for (int m = 0; !stop; ++m) {
                    const std::int64_t score = s * 1'000'000 + m + 1;
                    const Exchange exchange = client.Send(
                        From(std::string("k").append(std::to_string(s)).append("-").append(std::to_string(m)),
                             {SetMyScore(score), GetMyLeaderboardData(LeaderboardType::AllTime, 0)}));
                    if (exchange.Status != 200 || !exchange.Answer) {  // the server is gone
                        --running;
                        return;
                    }
                    const auto& result = exchange.Answer->RpcResponses.at(1).Result;
                    const auto* row = result->Arg().Get<Ostrane::LeaderboardPlayerData>();
                    const std::lock_guard lock(mutex);
                    answered[row->Id] = score;
                    ++count;
                }
            });
        }
        while (count < 200 && running == 4) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        process.Kill();  // mid-stream: requests are in flight
        stop = true;
        for (auto& stream : streams) stream.join();
    }
    ASSERT_GE(answered.size(), 200u);

    // A copy whose log ends in a record cut short, as a crash in the middle of an append leaves it.
    TempFolder copy("kill-copy");
    std::filesystem::path last;
    for (const auto& item : std::filesystem::directory_iterator(folder.Path())) {
        std::filesystem::copy_file(item.path(), copy.Path() / item.path().filename());
        const std::string name = item.path().filename().string();
        if (name.find("-log.") != std::string::npos && name.find(".lock") == std::string::npos &&
            LogEndOfRecords(item.path()) > 8 && (last.empty() || name > last.filename().string()))
            last = copy.Path() / name;
    }
    ASSERT_FALSE(last.empty()) << "no log file holds a record";
    constexpr std::int64_t Torn = 1'000'000'000;
    std::vector<Maivor::Server::StoreChange> changes(2);
    changes[0].What = Maivor::Server::StoreChange::Kind::AddPlayer;
    changes[0].PlayerId = Torn;
    changes[1].What = Maivor::Server::StoreChange::Kind::SetBest;
    changes[1].Entry = {Torn, 5, 5};
    const std::string record = Maivor::Server::DurabilityLog::Record(1'000'000, changes);
    {
        std::fstream out(last, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>(LogEndOfRecords(last)));
        out.write(record.data(), static_cast<std::streamsize>(record.size() / 2));
    }
    ExpectAllAnswered(copy.Path() / database.filename(), answered, Torn);
    ExpectAllAnswered(database, answered);
}

INSTANTIATE_TEST_SUITE_P(Checkpoints, KilledServerTest, ::testing::Values("600000", "0"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "0" ? "DuringCheckpoints" : "LogOnly";
                         });

}  // namespace
