// The remote call client and the server API against the real maivor-server on a loopback port.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "tests/framework/network/client_fixture.h"

namespace ClientTests {
namespace {

using Denovra::Utility::AnyValue;
using Ostrane::LeaderboardPlayerData;
using Ostrane::LeaderboardType;
using Ostrane::Messages::RpcCall;
using Rows = ServerController::LeaderboardRows;

using RpcClientTest = ClientFixture;

// Sends server API calls through the client and compares three things: what the callbacks
// received, what the preference store still holds, and what the server logged per message. Calls
// queue up until a frame sends them as one message; those made during its flight wait for the
// next. Calls such as SetMyScore are also stored when made: a failed message leaves them stored,
// an answer or a refusal removes them. Callbacks and answers arrive while frames run, so tests run
// the scene until the client is idle before they check the outcome.
std::vector<std::string> Functions(const std::vector<RpcCall>& calls) {
    std::vector<std::string> names;
    for (const auto& call : calls) names.push_back(call.FunctionName.value_or("?"));
    return names;
}

// "message from 127.0.0.1 player 1 (2 calls: SetMyScore, GetMaxLeaderboardPlace): answered in ..."
std::string CallsOf(const std::string& line) {
    // If the line has no "(", open is npos, so open + 1 wraps to 0 and the length to npos, and the
    // whole line comes back. A failed comparison then shows the full log line.
    const auto open = line.find('(');
    const auto close = line.find(')', open);
    return line.substr(open + 1, close - open - 1);
}

TEST_F(RpcClientTest, CallsOfOneFrameTravelInOneMessageAndEachCallbackGetsItsOwnResult) {
    std::optional<LeaderboardPlayerData> mine;
    int places = 0;
    // Both start at the same -1, so their equality alone would also hold if neither callback ran;
    // the checks on mine and places rule that out.
    std::int64_t answeredFrame[2] = {-1, -1};
    Server().SetMyScore(1234);
    // The row comes back with 1234 and not the 1000 passed here, so the SetMyScore ahead of it in
    // the same message has already taken effect.
    Server().GetMyLeaderboardData(1000, LeaderboardType::AllTime, 0).Then([&](const auto& row) {
        mine = row;
        answeredFrame[0] = Engine::Clock::FrameCount();
    });
    Server().GetMaxLeaderboardPlace(LeaderboardType::AllTime, 0).Then([&](int count) {
        places = count;
        answeredFrame[1] = Engine::Clock::FrameCount();
    });
    Frame();  // the flush: the message goes
    ASSERT_TRUE(Client().IsSendingMessage());
    // A call made while the message is in flight waits for the next one.
    int interval = 0;
    Server().GetAdInterval([&](int value) { interval = value; });
    ASSERT_TRUE(RunUntilIdle());

    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->Score, 1234);
    EXPECT_EQ(mine->RealPosition, 1);
    EXPECT_EQ(places, 1);
    EXPECT_EQ(answeredFrame[0], answeredFrame[1]);
    // 7 is the server's answer and 3 the client's default when no answer comes, so this number
    // tells an answered call from a failed one.
    EXPECT_EQ(interval, 7);
    const auto lines = _server->MessageLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(CallsOf(lines[0]), "3 calls: SetMyScore, GetMyLeaderboardData, GetMaxLeaderboardPlace");
    EXPECT_EQ(CallsOf(lines[1]), "1 calls: GetAdInterval");
    EXPECT_TRUE(Client().ReadRepository().empty());
}

TEST_F(RpcClientTest, DropSameSendsOnlyTheNewerCallAndTheOlderCallbackGetsTheDefault) {
    std::vector<int> intervals(2, 0);
    Server().GetAdInterval([&](int value) { intervals[0] = value; });
    Server().GetAdInterval([&](int value) { intervals[1] = value; });
    ASSERT_TRUE(RunUntilIdle());
    // The older call is replaced before the first frame sends anything: its callback gets the
    // default 3, the newer one the server's 7. A 0 left over would mean a callback that did not
    // run.
    EXPECT_EQ(intervals, (std::vector<int>{3, 7}));
    const auto lines = _server->MessageLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(CallsOf(lines[0]), "1 calls: GetAdInterval");
}

TEST_F(RpcClientTest, RepositoryCallIsStoredAtOnceKeptThroughAFailedMessageAndRemovedByAnAnswer) {
    Server().SetMyScore(1234);
    // Read before a frame has run: the call is stored by SetMyScore itself, not by the sending of
    // the message.
    auto stored = Client().ReadRepository();
    ASSERT_EQ(Functions(stored), std::vector<std::string>{"SetMyScore"});
    ASSERT_EQ(stored[0].Args.size(), 2u);
    // The type name is stored with the value: the score is a 64-bit number, the second argument a
    // 32-bit one.
    EXPECT_EQ(stored[0].Args[0].TypeName, "System.Int64");
    EXPECT_EQ(*stored[0].Args[0].Arg().AsInteger(), 1234);
    EXPECT_EQ(stored[0].Args[1].TypeName, "System.Int32");
    EXPECT_EQ(*stored[0].Args[1].Arg().AsInteger(), 0);

    // The server is down: the message fails, the defaults arrive and the call stays stored.
    _server->Kill();
    // The outer optional tells whether the callback ran, the inner one is the value it got. Here
    // the default is an empty list, not a missing one.
    std::optional<std::optional<Rows>> slice;
    int places = 0;
    Engine::LogCapture log;
    Server().GetLeaderboardSlice(LeaderboardType::AllTime, 100, 100, 0).Then([&](const auto& rows) {
        slice = rows;
    });
    Server().GetMaxLeaderboardPlace(LeaderboardType::AllTime, 0).Then([&](int count) { places = count; });
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(slice && *slice);
    EXPECT_TRUE((*slice)->empty());
    EXPECT_EQ(places, 1);
    const auto infos = log.Texts(Engine::LogLevel::Information);
    ASSERT_GE(infos.size(), 2u);
    // Counted from the end, as other lines may come before. The text after the prefix is the
    // transport's own error, so the test asks only that there is some.
    EXPECT_TRUE(infos[infos.size() - 2].starts_with("ServerController.SendMessageCoroutine(): ")) << infos[0];
    EXPECT_GT(infos[infos.size() - 2].size(),
              std::string("ServerController.SendMessageCoroutine(): ").size());
    EXPECT_EQ(infos.back(), "msg == null");
    EXPECT_EQ(Client().ReadRepository().size(), 1u);

    // Back up: the stored call goes first in the next message, and the answer removes it.
    StartServer();
    places = 0;
    Server().GetMaxLeaderboardPlace(LeaderboardType::AllTime, 0).Then([&](int count) { places = count; });
    ASSERT_TRUE(RunUntilIdle());
    // These lines come from the newly started process, so the count begins again; the port is the
    // old one, which is why the running client reaches it without a new address.
    const auto lines = _server->MessageLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(CallsOf(lines[0]), "2 calls: SetMyScore, GetMaxLeaderboardPlace");
    // The default is 1 as well, so this shows only that the callback ran; the log line above is
    // what proves the call reached the server.
    EXPECT_EQ(places, 1);
    EXPECT_TRUE(Client().ReadRepository().empty());
}

TEST_F(RpcClientTest, RepositoryCallOutlivesARestartAndGoesWithTheFirstNewCall) {
    _reachable = false;
    Server().SetMyScore(4321);
    // A stored call does not count as pending, so the client becomes idle with the score still in
    // the store.
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_EQ(Client().ReadRepository().size(), 1u);

    StopGame();
    _reachable = true;
    // The reachability result is cached for 15 seconds; without the reset the new game could still
    // act on the old "unreachable".
    ServerController::ResetInternetTest();
    StartGame();
    // One frame is enough to send a queued call, so five quiet frames show that stored calls alone
    // do not start a message.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(_server->MessageLines().empty());  // nothing pending, nothing sent

    std::optional<LeaderboardPlayerData> mine;
    Server().GetMyLeaderboardData(0, LeaderboardType::AllTime, 0).Then([&](const auto& row) { mine = row; });
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(mine);
    // The query itself passed 0, so 4321 can only come from the stored call that went ahead of it
    // in the message.
    EXPECT_EQ(mine->Score, 4321);
    EXPECT_TRUE(Client().ReadRepository().empty());
}

TEST_F(RpcClientTest, RepositoryCallAddedWhileAMessageIsInFlightIsKeptByItsAnswer) {
    Server().SetMyScore(10);
    Frame();
    ASSERT_TRUE(Client().IsSendingMessage());
    Server().SetMyScore(20);
    // The score 20 takes the place of the stored 10 under an ID of its own. The answer to the
    // first message concerns the old ID, so it must leave this call alone.
    const std::string laterId = *Client().ReadRepository().back().ID;
    // Waits for the first message alone. Running until idle would also send the second one, and
    // its answer would empty the store before it could be looked at.
    ASSERT_TRUE(RunUntil([&] { return !Client().IsSendingMessage(); }));
    const auto kept = Client().ReadRepository();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].ID, laterId);

    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(Client().ReadRepository().empty());
    const auto lines = _server->MessageLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(CallsOf(lines[1]), "1 calls: SetMyScore");  // sent once, not twice
}

TEST_F(RpcClientTest, StoredCallsOfAMessageTheServerRefusesAreDropped) {
    // A stored call no message can carry: with it the body is larger than the server reads (an answer 413).
    std::string noise;
    std::uint32_t state = 7;
    for (int i = 0; i < 200'000; ++i) {
        state = state * 1664525u + 1013904223u;
        // Takes the top eight bits, as the low bits of such a generator repeat in short cycles.
        // First step: 7 becomes 1025555898, whose top byte is 61; 61 % 26 is 9, the letter "j".
        // The fixed seed makes the text the same on each run.
        noise += static_cast<char>('a' + (state >> 24) % 26);
    }
    // Goes to the client directly, since the argument is a text where SetMyScore sends a number.
    // Such a call does not fold with later scores either.
    Client().AddRpcCall("SetMyScore", true, {AnyValue::From(noise)}, nullptr, false, false);
    int interval = 0;
    Engine::LogCapture log;
    Server().GetAdInterval([&](int value) { interval = value; });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(interval, 3) << "the default";
    EXPECT_TRUE(Client().ReadRepository().empty());
    // The message carried two calls, but the ad interval call is not a stored one, so the warning
    // counts 1.
    EXPECT_EQ(
        log.Texts(Engine::LogLevel::Warning),
        std::vector<std::string>{"RpcClient: the server refused a message; its 1 stored calls are dropped"});

    // The next message no longer carries it, and is answered.
    Server().SetMyScore(99);
    Server().GetAdInterval([&](int value) { interval = value; });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(interval, 7);
    EXPECT_TRUE(Client().ReadRepository().empty());
    const auto lines = _server->MessageLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(CallsOf(lines.back()), "2 calls: SetMyScore, GetAdInterval");
}

TEST_F(RpcClientTest, ScoresMadeOfflineFoldIntoOneStoredCallOfTheHighest) {
    _reachable = false;
    // A stored call of another function is no score: it stays as it is.
    Client().AddRpcCall("SetOneSignalID", true, {AnyValue::From(std::string("signal"))}, nullptr, false,
                        false);
    std::vector<std::string> ids;
    std::int64_t highest = 0;
    for (const std::int64_t score : {30, 70, 10, 70, 20}) {
        Server().SetMyScore(score);
        ASSERT_TRUE(RunUntilIdle());  // the message fails at once
        highest = std::max(highest, score);
        const auto stored = Client().ReadRepository();
        // The score call is replaced each time and stands last; for 30, 70, 10, 70, 20 it holds
        // 30, 70, 70, 70, 70.
        ASSERT_EQ(Functions(stored), (std::vector<std::string>{"SetOneSignalID", "SetMyScore"})) << score;
        EXPECT_EQ(*stored[1].Args[0].Arg().AsInteger(), highest) << score;
        EXPECT_EQ(stored[1].Args[1].TypeName, "System.Int32");
        ids.push_back(*stored[1].ID);
    }
    // std::unique compares neighbours only, hence the sort. It returns the end just when the five
    // IDs all differ, even where the highest score did not change.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "every fold is a fresh call";

    // Back online, scores of one frame travel as one call beside the stored ones.
    _reachable = true;
    ServerController::ResetInternetTest();
    std::optional<LeaderboardPlayerData> mine;
    Server().SetMyScore(40);
    Server().GetMyLeaderboardData(0, LeaderboardType::AllTime, 0).Then([&](const auto& row) { mine = row; });
    Server().SetMyScore(50);
    ASSERT_TRUE(RunUntilIdle());
    const auto lines = _server->MessageLines();
    ASSERT_EQ(lines.size(), 1u);
    // The stored 70 absorbs 40 and 50. Stored calls go first, so the score stands before the query
    // although 50 was made after it.
    EXPECT_EQ(CallsOf(lines[0]), "3 calls: SetOneSignalID, SetMyScore, GetMyLeaderboardData");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->Score, 70);
    EXPECT_TRUE(Client().ReadRepository().empty());
}

// A store written before scores were folded, with many scores in it: it is still read and sent in parts
// the server takes, and the first new score folds what is left into one call.
TEST_F(RpcClientTest, OldRepositoryOfManyScoresIsSentInPartsUntilANewScoreFoldsIt) {
    std::vector<RpcCall> old;
    for (std::int64_t score = 1; score <= 120; ++score)
        old.emplace_back("SetMyScore", std::nullopt,
                         std::vector<AnyValue>{AnyValue::From(score), AnyValue::From(std::int32_t{0})});
    // Scores that are no number, or more than a game can make, do not fold; they stay for the server to
    // refuse.
    for (AnyValue odd : {AnyValue::From(std::string("500")), AnyValue::From(std::int64_t{3'000'000'000})})
        old.emplace_back("SetMyScore", std::nullopt,
                         std::vector<AnyValue>{odd, AnyValue::From(std::int32_t{0})});
    // Written under the client's own key, past SetMyScore, which would have folded the scores as
    // they came in.
    ASSERT_TRUE(Denovra::Utility::EncryptedPlayerPrefs::SetObject(ServerController::RpcCallsKey, old).Ok());

    Server().GetMaxLeaderboardPlace(LeaderboardType::AllTime, 0);
    ASSERT_TRUE(RunUntilIdle());
    // Of 122 stored calls the message took 50 and added the new one, which makes the 51 calls in
    // the log; 122 - 50 = 72 remain.
    EXPECT_EQ(Client().ReadRepository().size(), 72u);
    auto lines = _server->MessageLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(CallsOf(lines[0]).starts_with("51 calls: SetMyScore")) << lines[0];

    Server().SetMyScore(3);
    const auto stored = Client().ReadRepository();
    // The 72 are the scores 51 to 120 and the two odd calls. The new 3 folds with the 70 numbers
    // into one call of 120, placed after the odd ones, which keep their IDs.
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].ID, old[120].ID);
    EXPECT_EQ(stored[1].ID, old[121].ID);
    EXPECT_EQ(*stored[2].Args[0].Arg().AsInteger(), 120);
    ASSERT_TRUE(RunUntilIdle());
    lines = _server->MessageLines();
    // One line from the first message, then two refusals and the line of the second message, which
    // comes after the refusals.
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& refused : {lines[1], lines[2]})
        EXPECT_NE(refused.find("refused: SetMyScore"), std::string::npos) << refused;
    EXPECT_EQ(CallsOf(lines[3]), "3 calls: SetMyScore, SetMyScore, SetMyScore");
    EXPECT_TRUE(Client().ReadRepository().empty());
    std::optional<LeaderboardPlayerData> mine;
    Server().GetMyLeaderboardData(0, LeaderboardType::AllTime, 0).Then([&](const auto& row) { mine = row; });
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(mine);
    // Both odd values, 500 and 3,000,000,000, are above 120, so this also shows that the server
    // counted neither.
    EXPECT_EQ(mine->Score, 120);
}

TEST_F(RpcClientTest, UnreachableNetworkAnswersAtOnceWithDefaultsAndSendsOnceItIsBack) {
    _reachable = false;
    ServerController::ResetInternetTest();
    int places = 0, interval = 0;
    std::optional<std::optional<Rows>> slice;
    std::optional<std::optional<LeaderboardPlayerData>> mine;
    bool utcCalled = false;
    Server().GetMaxLeaderboardPlace(LeaderboardType::Daily, 0).Then([&](int count) { places = count; });
    Server().GetLeaderboardSlice(LeaderboardType::AllTime, 0, 100, 0).Then([&](const auto& rows) {
        slice = rows;
    });
    Server().GetMyLeaderboardData(5, LeaderboardType::AllTime, 0).Then([&](const auto& row) { mine = row; });
    Server().GetAdInterval([&](int value) { interval = value; });
    Server().GetUtcTime([&](Denovra::Utility::DateTime) { utcCalled = true; });
    // A single frame delivers the defaults, with no request started.
    Frame();
    EXPECT_FALSE(Client().IsSendingMessage());
    EXPECT_EQ(places, 1);
    ASSERT_TRUE(slice && *slice);
    EXPECT_TRUE((*slice)->empty());
    ASSERT_TRUE(mine);
    // The defaults differ by call: the slice gives an empty list, the player's own row gives no
    // value, and the time callback is not called at all, so no made-up time can reach the caller.
    EXPECT_FALSE(*mine);
    EXPECT_EQ(interval, 3);
    EXPECT_FALSE(utcCalled);
    EXPECT_TRUE(_server->MessageLines().empty());

    _reachable = true;
    ServerController::ResetInternetTest();
    Server().GetMaxLeaderboardPlace(LeaderboardType::AllTime, 0);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(_server->MessageLines().size(), 1u);
}

TEST_F(RpcClientTest, ServerTimeAndOperationsThatSendNothing) {
    std::optional<Denovra::Utility::DateTime> serverTime;
    const std::int64_t before = Engine::Clock::UtcNowTicks();
    Server().GetUtcTime([&](Denovra::Utility::DateTime time) { serverTime = time; });
    Server().RateGame();
    Server().ResetProgress();
    Server().SetNameAndIcon("name", "Owl");
    Server().SendFeedback("subject", "body");
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(serverTime);
    // The bounds leave a second on both sides, because the client adjusts the server's time by an
    // estimate of the travel time.
    EXPECT_GE(serverTime->Ticks(), before - Engine::TicksPerSecond);
    EXPECT_LE(serverTime->Ticks(), Engine::Clock::UtcNowTicks() + Engine::TicksPerSecond);
    const auto lines = _server->MessageLines();
    ASSERT_EQ(lines.size(), 1u);
    // Five operations were called but one call was sent: the other four put nothing in the
    // message, and the time travels under the name GetUtcTimeTicks.
    EXPECT_EQ(CallsOf(lines[0]), "1 calls: GetUtcTimeTicks");

    Server().RateGame();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(Client().HasPendingMessage());
    EXPECT_EQ(_server->MessageLines().size(), 1u);
}

}  // namespace
}  // namespace ClientTests
