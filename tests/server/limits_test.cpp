// What one message and one sender may ask of the server: plausible scores, rates, work and memory.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>

#include "tests/server/server_harness.h"

using namespace ServerHarness;
using Maivor::Server::MessageLimits;

namespace {

// Ids("g", 500) gives g0 to g499. They are all different, so a list keeps its full weight even
// where repeated ids count once.
std::vector<std::string> Ids(const std::string& prefix, int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.push_back(prefix + std::to_string(i));
    return ids;
}

// A refused call still has a response, with a null result, inside a message answered with 200. A
// missing answer or index gives false, not a refusal. Some calls give null on success too, so the
// tests also check the number of logged errors.
bool Refused(const Exchange& exchange, std::size_t i) {
    return exchange.Answer && exchange.Answer->RpcResponses.size() > i &&
           exchange.Answer->RpcResponses[i].Result->Arg().IsNull();
}

TEST(LimitsTest, ScoresAboveTheCeilingAreRefused) {
    TempFolder folder;
    Engine::SystemTimeSource time;
    Server server(folder.Path() / "db.sqlite", time);
    Client client(server.Port());
    // The ceiling is 2,147,483,647 and is itself allowed; one more is refused, and so is a
    // negative score. The calls run in order, so the last one already reads the accepted score.
    const Exchange answer = client.Send(From(
        "d", {SetMyScore(std::numeric_limits<std::int64_t>::max()), SetMyScore(2'147'483'648), SetMyScore(-5),
              SetMyScore(2'147'483'647), GetMyLeaderboardData(LeaderboardType::AllTime, 0)}));
    ASSERT_EQ(answer.Status, 200);
    for (std::size_t i : {0u, 1u, 2u}) EXPECT_TRUE(Refused(answer, i)) << i;
    EXPECT_EQ(MyDataResult(answer, 4).Score, 2'147'483'647);
    // One error for each refused call; the accepted score adds none.
    EXPECT_EQ(server.Errors().size(), 3u);
}

// Holds a server with small allowances and a clock that stands still, so an allowance refills only
// when a test advances the time. Each test gets a fresh fixture and so starts with full
// allowances.
class RateTest : public ::testing::Test {
  protected:
    // Static because the constructor calls it while the members are still being built.
    static ServerSetup Rates() {
        ServerSetup setup;
        setup.Limits.Messages = {3, 1};           // three at once, one more per second
        setup.Limits.NewPlayers = {2, 1.0 / 60};  // two at once, one more per minute
        return setup;
    }
    // Members are built in the order they are declared, not as listed here: the server needs the
    // folder and the clock, and the client needs the server's port.
    RateTest() : server(folder.Path() / "db.sqlite", time, Rates()), client(server.Port()) {}

    TempFolder folder;
    Engine::ManualTimeSource time;
    Server server;
    Client client;
};

TEST_F(RateTest, MessagesPerPlayerAreLimited) {
    // Uses up the three messages allowed at once and leaves 2 as the stored best.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(client.Send(From("busy", {SetMyScore(i)})).Status, 200) << i;
    // Counted before the refusal, so the check below measures that one message alone.
    const std::size_t errors = server.Errors().size();
    EXPECT_EQ(client.Send(From("busy", {SetMyScore(9)})).Status, 429);
    EXPECT_EQ(server.Errors().size(), errors + 1);
    EXPECT_EQ(client.Send(From("calm", {SetMyScore(1)})).Status, 200);  // another player is not held up
    // One second gives back exactly one message, which the read below spends.
    time.Advance(1);
    const Exchange again = client.Send(From("busy", {GetMyLeaderboardData(LeaderboardType::AllTime, 0)}));
    ASSERT_EQ(again.Status, 200);
    EXPECT_EQ(MyDataResult(again, 0).Score, 2);  // the refused message changed nothing
}

// The devices all send through one client, so they share one address and its allowance of two new
// players.
TEST_F(RateTest, NewPlayersPerAddressAreLimited) {
    EXPECT_EQ(client.Send(From("new-1", {SetMyScore(1)})).Status, 200);
    EXPECT_EQ(client.Send(From("new-2", {SetMyScore(2)})).Status, 200);
    EXPECT_EQ(client.Send(From("new-3", {SetMyScore(3)})).Status, 429);
    // Known players still write, and a new device may still read.
    EXPECT_EQ(client.Send(From("new-1", {SetMyScore(10)})).Status, 200);
    // A message that only reads registers nobody, so it does not need the spent allowance.
    EXPECT_EQ(client.Send(From("reader", {GetMaxLeaderboardPlace(LeaderboardType::AllTime)})).Status, 200);
    // Sixty seconds at 1/60 a second give back one new player, enough for new-3.
    time.Advance(60);
    EXPECT_EQ(client.Send(From("new-3", {SetMyScore(3)})).Status, 200);
    // Counts new-1, new-2 and new-3. The reader is not among them, though it has sent messages.
    EXPECT_EQ(IntResult(client.Send(From("reader", {GetMaxLeaderboardPlace(LeaderboardType::AllTime)})), 0),
              3);
}

TEST(LimitsTest, WorkPerMessageIsBounded) {
    TempFolder folder;
    Engine::SystemTimeSource time;
    Server server(folder.Path() / "db.sqlite", time);
    Client client(server.Port());
    // More than 100 players, so that each slice below comes back full and costs 100 rows.
    for (int i = 0; i < 150; ++i)
        ASSERT_EQ(client.Send(From(std::string("p").append(std::to_string(i)), {SetMyScore(i)})).Status, 200);

    // Eleven slices of 100 rows: the first ten are answered, the one past the bound of rows is refused.
    std::vector<RpcCall> slices;
    // Ten slices make 1,000 rows, which is still allowed; the eleventh would make 1,100.
    for (int i = 0; i < 11; ++i) slices.push_back(GetLeaderboardSlice(LeaderboardType::AllTime, 0, 100));
    const Exchange rows = client.Send(From("reader", slices));
    ASSERT_EQ(rows.Status, 200);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(SliceResult(rows, i).size(), 100u) << i;
    EXPECT_TRUE(Refused(rows, 10));

    // Five boards of 500 friend ids: the fifth passes the bound of lookups.
    std::vector<RpcCall> boards;
    // Four lists make 2,000 lookups and the fifth would make 2,500. The ids cost their lookups
    // even though the answer is a single number.
    for (int i = 0; i < 5; ++i)
        boards.push_back(GetMaxLeaderboardPlace(LeaderboardType::FriendAllTime, Ids("g", 500)));
    // The same sender is answered again: the work is counted for each message, so the rows used
    // above do not weigh on this one.
    const Exchange friends = client.Send(From("reader", boards));
    ASSERT_EQ(friends.Status, 200);
    // No player here has a Google id and the reader has no score, so the answered boards are
    // empty. Zero is a real result, unlike the null of a refusal.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(IntResult(friends, i), 0) << i;
    EXPECT_TRUE(Refused(friends, 4));
    EXPECT_EQ(server.Errors().size(), 2u);
}

TEST(LimitsTest, TheMostWorkAllowedDoesNotStopOthers) {
    TempFolder folder;
    Engine::SystemTimeSource time;
    Server server(folder.Path() / "db.sqlite", time);
    Client client(server.Port());
    // Players p0 to p299 carry the Google ids g0 to g299, so 300 of the 500 ids in each friends
    // list below find someone.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(client
                      .Send(From(std::string("p").append(std::to_string(i)), {SetMyScore(i)},
                                 std::string("g").append(std::to_string(i))))
                      .Status,
                  200);
    // The largest message the bounds let through: 100 calls, 1,000 rows and 2,000 friend lookups.
    std::vector<RpcCall> heavy;
    for (int i = 0; i < 10; ++i) heavy.push_back(GetLeaderboardSlice(LeaderboardType::AllTime, 0, 100));
    // A count of 0 asks for no rows, so these calls use up the lookups without passing the bound
    // of 1,000 rows.
    for (int i = 0; i < 4; ++i)
        heavy.push_back(GetLeaderboardSlice(LeaderboardType::FriendAllTime, 0, 0, Ids("g", 500)));
    while (heavy.size() < 100) heavy.push_back(GetMaxLeaderboardPlace(LeaderboardType::AllTime));
    // Built once and only read afterwards, so the four threads can share it without a lock.
    const RpcMessage heavyMessage = From("heavy", heavy);

    // Written by this thread and read by the four others, so it has to be atomic, as does the
    // count they all raise.
    std::atomic<bool> stop{false};
    std::atomic<int> heavyAnswered{0};
    std::vector<std::thread> load;
    for (int t = 0; t < 4; ++t)
        load.emplace_back([&] {
            // Each thread has a client of its own, so the heavy senders do not wait for one
            // another or for the light one.
            Client heavyClient(server.Port());
            while (!stop)
                if (heavyClient.Send(heavyMessage).Status == 200) ++heavyAnswered;
        });
    for (int i = 0; i < 50; ++i) {
        const Exchange light = client.Send(
            From("light", {SetMyScore(1000 + i), GetMaxLeaderboardPlace(LeaderboardType::AllTime)}));
        ASSERT_EQ(light.Status, 200) << i;
        // The 300 players and "light" itself. The heavy sender never sets a score, so the number
        // stays the same under load.
        EXPECT_EQ(IntResult(light, 1), 301);
    }
    // A thread looks at the flag between messages, so the join waits for the message under way to
    // finish. The threads use locals of this test by reference and must end before it does.
    stop = true;
    for (auto& thread : load) thread.join();
    // Without an answered heavy message the loop above would have proved nothing.
    EXPECT_GT(heavyAnswered, 0);
    EXPECT_TRUE(server.Errors().empty());
}

TEST(LimitsTest, AMessageOfTooManyValuesIsRefusedBeforeItIsBuilt) {
    TempFolder folder;
    Engine::SystemTimeSource time;
    Server server(folder.Path() / "db.sqlite", time);
    Client client(server.Port());
    // 100,000 tiny values in a member no message has: a few hundred bytes on the wire.
    std::string junk = "[0";
    // Starts at 1 because the text already holds the first 0.
    for (int i = 1; i < 100'000; ++i) junk += ",0";
    junk += "]";
    const std::string text =
        R"({"$type":"Ostrane.Messages.RpcMessage, Ostrane","DeviceId":"d","Junk":)" + junk + "}";
    const std::vector<std::uint8_t> body = WireFixture::Body(text);
    // Shows that the body is small, so the refusal below comes from the number of values and not
    // from the size on the wire.
    ASSERT_LT(body.size(), 4096u);
    EXPECT_EQ(client.Post(body), 400);
    ASSERT_EQ(server.Errors().size(), 1u);
    // The status alone could come from another fault in the text, so the logged reason is checked
    // too.
    EXPECT_NE(server.Errors()[0].find("too many values"), std::string::npos);
    EXPECT_EQ(client.Send(From("d", {SetMyScore(5)})).Status, 200);
}

// A text the server reads whatever sits in its "Junk" member: one SetMyScore of player "d".
std::string ScoreMessageWith(const std::string& junk) {
    // The junk goes in as it is, so broken JSON stays broken. It stands before RpcCalls, so the
    // reader has to get past it to find the call.
    return R"({"$type":"Ostrane.Messages.RpcMessage, Ostrane","DeviceId":"d","Junk":)" + junk +
           R"(,"RpcCalls":{"$type":"System.Collections.Generic.List`1[[Ostrane.Messages.RpcCall, Ostrane]], mscorlib",)"
           R"("$values":[{"$type":"Ostrane.Messages.RpcCall, Ostrane","ID":"c1","FunctionName":"SetMyScore","Args":)"
           R"({"$type":"Ostrane.Messages.RpcArgument[], Ostrane","$values":[{"RawArg":5,"TypeName":"System.Int64"},)"
           R"({"RawArg":0,"TypeName":"System.Int32"}]}}]}})";
}

TEST(LimitsTest, AMemberNoMessageHasIsReadThroughNotKept) {
    TempFolder folder;
    Engine::SystemTimeSource time;
    Server server(folder.Path() / "db.sqlite", time);
    Client client(server.Port());
    // 900 KB of text (UTF-16) and a deep list, in a member no message has: read through, answered.
    const std::string big = "\"" + std::string(450'000, 'x') + "\"";
    // Fifty lists inside one another with a text at the centre, properly closed, so the depth is
    // accepted.
    const std::string deep = std::string(50, '[') + "\"deep\"" + std::string(50, ']');
    for (const std::string& junk : {big, deep, "{\"a\":" + big + ",\"b\":" + deep + "}"}) {
        const std::vector<std::uint8_t> body = WireFixture::Body(ScoreMessageWith(junk));
        const Exchange answer = client.SendBody(body);
        ASSERT_EQ(answer.Status, 200);
        ASSERT_TRUE(answer.Answer);
        ASSERT_EQ(answer.Answer->RpcResponses.size(), 1u);
        // The call comes after the junk in the text, so its id in the answer shows that reading
        // went on correctly behind it.
        EXPECT_EQ(answer.Answer->RpcResponses[0].CallID, "c1");
    }
    EXPECT_EQ(
        MyDataResult(client.Send(From("d", {GetMyLeaderboardData(LeaderboardType::AllTime, 0)})), 0).Score,
        5);
    EXPECT_TRUE(server.Errors().empty());

    // Damage inside such a member still refuses the message.
    for (const std::string& junk :
         {std::string("[1,,2]"), "\"" + std::string(1000, 'x'), std::string(70, '[')}) {
        // A value missing between commas, a text without its closing quote and seventy lists
        // opened but not closed. The open text runs on to the quote before RpcCalls, and what
        // follows no longer parses.
        EXPECT_EQ(client.Post(WireFixture::Body(ScoreMessageWith(junk))), 400) << junk.substr(0, 20);
    }
    EXPECT_EQ(server.Errors().size(), 3u);
}

}  // namespace
