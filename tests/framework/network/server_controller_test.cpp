// The server API's address table, its reachability cache, and the client's handling of answers that a
// misbehaving or slow peer gives (a loopback peer speaking the real codec).
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "tests/framework/network/client_fixture.h"

namespace ClientTests {
namespace {

using Denovra::Utility::AnyValue;
using Denovra::Utility::DateTime;
using Denovra::Utility::RpcMessageUtility;
using Ostrane::LeaderboardType;
using Ostrane::Messages::RpcArgument;
using Ostrane::Messages::RpcMessage;
using Type = ServerController::ServerType;

// Checks how the client chooses its server address, how often it asks whether the network is
// there, and what it does with answers that are late, empty, mistyped or unreadable. The address
// tests call functions without a game; the profile tests restart the fixture's game under another
// profile. The peer tests point the game at an HTTP server on a thread of its own, steered through
// atomics: a test picks the kind of answer, makes calls, often waits until the peer has received
// the message, then releases it and runs frames until the client is idle.
TEST(ServerAddressTest, TypeAndIndexChooseTheEndpoint) {
    struct Case {
        Type ServerType;
        int Index;
        const char* Address;
    };
    // For production, 0 and 1 have ports of their own and other indexes, even -1, share the third.
    // Development at index 3 still gets its one port, local does not use the host, and a type
    // outside the enumeration gets the configured address unchanged.
    const Case cases[] = {
        {Type::Production, 0, "http://games.example:7590/"},
        {Type::Production, 1, "http://games.example:7591/"},
        {Type::Production, 5, "http://games.example:7592/"},
        {Type::Production, -1, "http://games.example:7592/"},
        {Type::Development, 3, "http://games.example:7580/"},
        {Type::Local, 0, "http://127.0.0.1:7580/"},
        {static_cast<Type>(7), 0, "http://configured:9000/"},
    };
    // Without a host there is no production or development server.
    EXPECT_EQ(ServerController::ServerAddress(Type::Production, 0, "", "http://configured:9000/"), "");
    EXPECT_EQ(ServerController::ServerAddress(Type::Development, 0, "", "http://configured:9000/"), "");
    for (const Case& c : cases)
        EXPECT_EQ(ServerController::ServerAddress(c.ServerType, c.Index, "games.example",
                                                  "http://configured:9000/"),
                  c.Address)
            << static_cast<int>(c.ServerType) << " " << c.Index;
}

TEST(ServerAddressTest, ServerOptionReplacesTheAddress) {
    // The server link's option as the game reads it: through a table, between other operands.
    const auto read = [](const std::vector<std::string>& args) -> Base::Result<std::optional<std::string>> {
        // The option writes its value here during Parse, so the variable is declared before the
        // table and outlives it.
        std::optional<std::string> url;
        Base::OptionTable table("usage: maivor [options]");
        // Without this, plain words such as "x" and "y" around the option would not be accepted.
        table.AcceptOperands(true);
        table.Add(Denovra::Utility::ClientProfileOptionGroup(url));
        if (const auto line = table.Parse(args); !line) return Base::Fail(line.Error());
        return url;
    };
    const auto url = read({"x", "--server", "http://10.0.0.2:7000/", "y"});
    ASSERT_TRUE(url.Ok()) << url.Error();
    const auto resolved = Denovra::Utility::ResolveClientProfile(std::nullopt, *url);
    ASSERT_TRUE(resolved.Ok()) << resolved.Error();
    EXPECT_EQ(resolved->ServerUrlOverride, "http://10.0.0.2:7000/");
    // Without the option the override stays empty, so the address is left to the server type.
    EXPECT_FALSE(Denovra::Utility::ResolveClientProfile(std::nullopt, std::nullopt)->ServerUrlOverride);

    EXPECT_EQ(read({"--server"}).Error(), "--server: needs an address");
    EXPECT_EQ(read({"--server=ftp://x/"}).Error(),
              "--server: needs an http:// or https:// address, not \"ftp://x/\"");
}

using ServerProfileTest = ClientFixture;

TEST_F(ServerProfileTest, AProfileThatNamesNoServerStaysOfflineAndSaysSoOnce) {
    // The fixture has already started a game with a usable address. It is stopped before the log
    // is captured, so the warnings counted below belong to the new game.
    StopGame();
    Engine::LogCapture log;
    Denovra::Utility::ClientProfile release;  // as the release settings: production, no host
    release.Server = Type::Production;
    StartGameWith(release);
    EXPECT_EQ(Server().ServerUrl(), "");
    int interval = 0;
    Server().GetAdInterval([&](int value) { interval = value; });
    Server().SetMyScore(55);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(interval, 3) << "the default, at once";
    EXPECT_EQ(Client().ReadRepository().size(), 1u) << "the score waits for a build that names a server";
    EXPECT_TRUE(_server->MessageLines().empty());
    const auto warnings = log.Texts(Engine::LogLevel::Warning);
    // Two calls were made and the address was asked for, yet there is a single warning: it is not
    // repeated per call.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("the game stays offline"), std::string::npos) << warnings[0];

    // A server type outside the enumeration talks to the profile's "ServerUrl".
    StopGame();
    Denovra::Utility::ClientProfile other;
    other.Server = static_cast<Type>(7);
    other.ServerUrl = "http://127.0.0.1:" + std::to_string(_port) + "/";
    StartGameWith(other);
    EXPECT_EQ(Server().ServerUrl(), other.ServerUrl);
    Server().GetAdInterval([&](int value) { interval = value; });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(interval, 7);
    // The score 55 stored by the offline game survived the restart and went out with this game's
    // first message.
    EXPECT_TRUE(Client().ReadRepository().empty());
}

TEST_F(ServerProfileTest, CodecFaultsGoToTheEngineLogWhileTheServerLinkLives) {
    Engine::LogCapture log;
    (void)RpcMessageUtility::Deserialize(std::span<const std::uint8_t>());
    // Empty input gives exactly one error line, even though the caller throws the result away.
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error),
              std::vector<std::string>{std::string(RpcMessageUtility::ZeroLengthError)});
}

TEST(InternetReachableTest, PlatformIsAskedAtMostOncePerFifteenSeconds) {
    Engine::ManualTimeSource time;
    Engine::Clock::Install(&time);
    int asked = 0;
    ServerController::ResetInternetTest();
    // Odd questions get true and even ones false, so a changed result reveals that the platform
    // was asked again.
    ServerController::SetReachabilityProbe([&] { return ++asked % 2 == 1; });
    EXPECT_TRUE(ServerController::InternetReachable());
    time.Advance(10);
    EXPECT_TRUE(ServerController::InternetReachable());
    // The cache runs out only after more than 15 seconds: 10 + 5 still gives the first answer, the
    // extra millisecond below brings the second question.
    time.Advance(5);  // exactly 15 seconds: not enough
    EXPECT_TRUE(ServerController::InternetReachable());
    EXPECT_EQ(asked, 1);
    time.Advance(0.001);
    EXPECT_FALSE(ServerController::InternetReachable());
    EXPECT_EQ(asked, 2);
    // The probe refers to the local counter and the clock to the local time source, so both are
    // taken out before the test returns.
    ServerController::SetReachabilityProbe(nullptr);
    ServerController::ResetInternetTest();
    Engine::Clock::Install(nullptr);
}

// A peer on loopback that answers as told.
class PeerTest : public ClientFixture {
  protected:
    // Hold: no answer until the test changes the answer; HeldUtcTicks: the ticks once _held is cleared.
    // WrongTypes: a text for every call; StrayIds: answers for calls never made and no call, then each call
    // answered twice (a text first); Redirect: a 302 to another address.
    enum class Answer {
        UtcTicks,
        Garbage,
        Empty,
        Status500,
        Hold,
        HeldUtcTicks,
        WrongTypes,
        StrayIds,
        Redirect
    };

    void SetUp() override {
        ClientFixture::SetUp();
        _peer.Post("/", [this](const httplib::Request& request, httplib::Response& response) {
            // Counted before the body is read or held back, so a test that sees the count rise
            // knows its message is in flight.
            ++_received;
            switch (_answer.load()) {
                case Answer::Garbage:
                    response.set_content("not a message", "application/octet-stream");
                    return;
                case Answer::Empty:
                    return;
                case Answer::Status500:
                    response.status = 500;
                    return;
                case Answer::Hold:
                    // Ends when the test picks another answer, or when TearDown stops the peer;
                    // without the second condition the join there would wait for a handler that
                    // does not return.
                    while (_answer == Answer::Hold && !_stopping)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    // The response is still empty, whatever kind was picked meanwhile, so the
                    // client takes the held message as failed.
                    return;
                case Answer::HeldUtcTicks:
                    while (_held && !_stopping) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    // Unlike Hold, this goes on to decode the message and answer it properly, only
                    // later.
                    break;
                case Answer::Redirect:
                    response.set_redirect("http://127.0.0.1:" + std::to_string(TestSupport::FreePort()) +
                                          "/");
                    return;
                case Answer::UtcTicks:
                case Answer::WrongTypes:
                case Answer::StrayIds:
                    break;
            }
            const std::vector<std::uint8_t> body(request.body.begin(), request.body.end());
            auto decoded = RpcMessageUtility::Deserialize(body, TestKeys);
            // A body that fails to decode, or decodes to no message, gets an empty answer and
            // leaves _last as it was.
            if (!decoded || !*decoded) return;
            {
                // Handlers run on the peer's threads while tests read _last from their own; both
                // take this mutex. It is released before the answer is built.
                const std::lock_guard lock(_mutex);
                _last = *decoded;
            }
            RpcMessage answer;
            // Read once, so the whole answer is of one kind even if the test changes it meanwhile.
            const Answer kind = _answer.load();
            if (kind == Answer::StrayIds) {
                // One answer with an unknown ID and one with no ID: the client must pass over both
                // without calling a callback.
                answer.RpcResponses.push_back({"no-such-call", RpcArgument::Of(std::int64_t{ServerTicks})});
                answer.RpcResponses.push_back({std::nullopt, RpcArgument::Of(std::int64_t{ServerTicks})});
            }
            for (const auto& call : (*decoded)->RpcCalls) {
                // Per call, WrongTypes adds the text alone, StrayIds the text and then the ticks,
                // the other kinds the ticks alone. A message of one call thus gets four answers
                // under StrayIds: two stray ones and two of its own.
                if (kind == Answer::WrongTypes || kind == Answer::StrayIds)
                    answer.RpcResponses.push_back({call.ID, RpcArgument::Of(std::string("x"))});
                if (kind != Answer::WrongTypes)
                    answer.RpcResponses.push_back({call.ID, RpcArgument::Of(std::int64_t{ServerTicks})});
            }
            const auto bytes = RpcMessageUtility::Serialize(answer, TestKeys);
            response.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
        });
        // Idle connections are closed at once, so stopping the peer need not wait for one to run
        // out.
        _peer.set_keep_alive_timeout(0);
        // Binding is kept apart from listening so that the port is known before the thread starts
        // and can go into the game's address.
        const int port = _peer.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _peer.listen_after_bind(); });
        // The game started by the base fixture talks to the real server; it is replaced by one
        // that knows the peer's address.
        StopGame();
        StartGame("http://127.0.0.1:" + std::to_string(port) + "/");
    }
    void TearDown() override {
        // Set before stopping, so a handler still holding an answer leaves its loop. The thread
        // uses this object and must be joined before the members go.
        _stopping = true;
        _peer.stop();
        _thread.join();
        ClientFixture::TearDown();
    }

    // Sent as a 64-bit number: right for the time call, but the wrong type for calls that expect a
    // 32-bit one, which then give their default.
    static constexpr std::int64_t ServerTicks = 639'000'000'000'000'000;
    httplib::Server _peer;
    std::thread _thread;
    // Written by the test's thread and read by the peer's, hence atomic, like the counter and the
    // two flags below.
    std::atomic<Answer> _answer{Answer::UtcTicks};
    std::atomic<int> _received{0};
    std::atomic<bool> _held{true};
    std::atomic<bool> _stopping{false};
    std::mutex _mutex;
    std::optional<RpcMessage> _last;
};

TEST_F(PeerTest, UtcTimeAddsHalfTheRoundTrip) {
    Engine::ManualTimeSource time;
    Engine::Clock::Install(&time);
    std::optional<DateTime> serverTime;
    // The peer holds its answer while the round trip takes 0.4 s of the test's clock, however fast or slow
    // the machine runs the frames.
    _answer = Answer::HeldUtcTicks;
    Server().GetUtcTime([&](DateTime at) { serverTime = at; });
    // The clock may move only once the peer has the message; by then the client has sent it, so
    // the whole 0.4 s falls within the round trip. The wait counts frames and real sleeps, so it
    // works with the test's clock standing still.
    ASSERT_TRUE(RunUntil([this] { return _received == 1; }));
    time.Advance(0.4);
    _held = false;
    ASSERT_TRUE(RunUntilIdle());
    Engine::Clock::Install(nullptr);
    ASSERT_TRUE(serverTime);
    // Half of 0.4 s is 0.2 s, which is 2,000,000 ticks at ten million a second.
    EXPECT_EQ(serverTime->Ticks(), ServerTicks + 2'000'000);
}

TEST_F(PeerTest, AnswersThatCannotBeReadGiveTheDefaultsAndTheirLogs) {
    struct Case {
        Answer Given;
        Engine::LogLevel Level;
        std::string Log;
    };
    // An empty body leaves nothing after the prefix and a status adds its code, both as
    // information. An unreadable body is an error with the decoder's own text, so there only the
    // prefix is compared and some text after it required.
    const Case cases[] = {
        {Answer::Empty, Engine::LogLevel::Information, "ServerController.SendMessageCoroutine(): "},
        {Answer::Status500, Engine::LogLevel::Information,
         "ServerController.SendMessageCoroutine(): HTTP 500"},
        {Answer::Garbage, Engine::LogLevel::Error, "ServerController.SendMessageCoroutine(): "},
    };
    for (const Case& c : cases) {
        _answer = c.Given;
        Engine::LogCapture log;
        int places = 0;
        Server().SetMyScore(5);
        Server().GetMaxLeaderboardPlace(LeaderboardType::AllTime, 0).Then([&](int count) { places = count; });
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(places, 1);
        const auto lines = log.Texts(c.Level);
        ASSERT_FALSE(lines.empty()) << static_cast<int>(c.Given);
        if (c.Given == Answer::Garbage) {
            EXPECT_TRUE(lines.front().starts_with(c.Log)) << lines.front();
            EXPECT_GT(lines.front().size(), c.Log.size());
        } else {
            EXPECT_EQ(lines.front(), c.Log);
        }
        // Whatever went wrong, the last information line is the same one.
        EXPECT_EQ(log.Texts(Engine::LogLevel::Information).back(), "msg == null");
    }
    // Nothing was answered: the scores are kept, folded into one call.
    EXPECT_EQ(Client().ReadRepository().size(), 1u);
}

// Answers that do not fit the calls: each callback is called once, with its default for a value of the
// wrong type (the first answer to a call is the one that counts); a message answered at all takes its stored
// score with it, a redirect (never followed for a message) keeps it.
TEST_F(PeerTest, StrayOrMistypedAnswersCallEachCallbackOnceWithItsDefault) {
    const struct {
        Answer Given;
        bool ScoreKept;
    } cases[] = {{Answer::WrongTypes, false}, {Answer::StrayIds, false}, {Answer::Redirect, true}};
    for (const auto& c : cases) {
        _answer = c.Given;
        // Lists instead of single numbers, so that a callback run twice shows up as well as a
        // wrong value.
        std::vector<int> places, intervals;
        int progressCalls = 0;
        Server().SetMyScore(5);
        Server().GetMaxLeaderboardPlace(LeaderboardType::AllTime, 0).Then([&](int count) {
            places.push_back(count);
        });
        Server().GetAdInterval([&](int interval) { intervals.push_back(interval); });
        Server().GetFriendProgress([&](const auto& progress) {
            ++progressCalls;
            EXPECT_FALSE(progress);
        });
        ASSERT_TRUE(RunUntilIdle());
        // Under StrayIds the later, numeric answer to the call must not bring a second callback or
        // replace this default.
        EXPECT_EQ(places, std::vector<int>{1}) << static_cast<int>(c.Given);
        EXPECT_EQ(intervals, std::vector<int>{3}) << static_cast<int>(c.Given);
        EXPECT_EQ(progressCalls, 1) << static_cast<int>(c.Given);
        EXPECT_EQ(Client().ReadRepository().size(), c.ScoreKept ? 1u : 0u) << static_cast<int>(c.Given);
    }
}

// A score made while a message carrying the stored score is in flight folds that score in, under a fresh
// ID: whether that message fails or is answered, the higher score stays stored and goes in the next one.
TEST_F(PeerTest, ScoreAddedWhileTheStoredScoreIsInFlightLosesNoScore) {
    struct Case {
        bool Answered;
        std::int64_t InFlight;
        std::int64_t Added;
    };
    // Both ways the message can end are crossed with both orders of the scores. The higher one is
    // 100 in all four cases, which is why the checks below use that number.
    for (const Case& c : {Case{false, 100, 50}, {false, 50, 100}, {true, 100, 50}, {true, 50, 100}}) {
        SCOPED_TRACE(testing::Message() << c.Answered << " " << c.InFlight << " " << c.Added);
        _answer = c.Answered ? Answer::HeldUtcTicks : Answer::Hold;
        // The flag and the counter keep their values from the pass before, so they are set back
        // before the next message goes out.
        _held = true;
        _received = 0;
        Server().SetMyScore(c.InFlight);
        // Until the peer has the message the score might merely be queued, and the second score
        // would then not meet a message in flight.
        ASSERT_TRUE(RunUntil([&] { return _received.load() == 1; }));
        ASSERT_TRUE(Client().IsSendingMessage());
        const std::string inFlight = *Client().ReadRepository().at(0).ID;
        Server().SetMyScore(c.Added);
        const auto stored = Client().ReadRepository();
        ASSERT_EQ(stored.size(), 1u);
        // With the old ID the answer to the message in flight would also remove the folded call,
        // and an added 100 would be lost with the 50.
        EXPECT_NE(stored[0].ID, inFlight);
        EXPECT_EQ(*stored[0].Args[0].Arg().AsInteger(), 100);

        // The message in flight ends: with an empty answer, or with every call answered.
        if (c.Answered)
            _held = false;
        else
            _answer = Answer::UtcTicks;
        ASSERT_TRUE(RunUntilIdle());
        // The message that was held and the one that carries the folded call; a third would mean a
        // score sent again after its answer.
        EXPECT_EQ(_received.load(), 2);
        EXPECT_TRUE(Client().ReadRepository().empty());
        const std::lock_guard lock(_mutex);
        ASSERT_TRUE(_last);
        ASSERT_EQ(_last->RpcCalls.size(), 1u);
        // The ID given when the call was stored is the one sent, which is how an answer finds the
        // stored call to remove.
        EXPECT_EQ(_last->RpcCalls[0].ID, stored[0].ID);
        EXPECT_EQ(*_last->RpcCalls[0].Args[0].Arg().AsInteger(), 100);
    }
}

TEST_F(PeerTest, ServerObjectDisabledMidFlightEndsTheMessageAsFailed) {
    _answer = Answer::Hold;
    int places = 0;
    Server().SetMyScore(9);
    Server().GetMaxLeaderboardPlace(LeaderboardType::AllTime, 0).Then([&](int count) { places = count; });
    ASSERT_TRUE(RunUntil([&] { return _received.load() == 1; }));
    ASSERT_TRUE(Client().IsSendingMessage());
    Server().SetEnabled(false);
    // No frame has run since the object was disabled: the default is delivered from within that
    // call, while the stored score is left for later.
    EXPECT_EQ(places, 1);
    EXPECT_FALSE(Client().IsSendingMessage());
    EXPECT_EQ(Client().ReadRepository().size(), 1u);

    // This also frees the handler that is still holding the first message; its late, empty
    // response must not disturb the new call.
    _answer = Answer::UtcTicks;
    Server().SetEnabled(true);
    places = 0;
    Server().GetMaxLeaderboardPlace(LeaderboardType::AllTime, 0).Then([&](int count) { places = count; });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(places, 1);  // the peer answers with a 64-bit number: not a place, so the default
    // The score left by the interrupted message went along with this call and was answered with
    // it.
    EXPECT_TRUE(Client().ReadRepository().empty());
}

TEST_F(PeerTest, CallsCarryTheirArgumentsInOrderWithTheirWireTypes) {
    Server().GetLeaderboardSlice(LeaderboardType::AllTime, 100, 100, 0);
    Server().GetMyLeaderboardData(77, LeaderboardType::FriendAllTime, 0);
    Server().SetOneSignalID("signal");
    ASSERT_TRUE(RunUntilIdle());
    const std::lock_guard lock(_mutex);
    ASSERT_TRUE(_last);
    EXPECT_EQ(_last->DeviceId, Denovra::SocialNetwork::InternalSocialNetwork::PlayerId());
    EXPECT_FALSE(_last->GoogleId);
    EXPECT_EQ(_last->DevicePlatform, RpcMessage::Platform::Android);
    EXPECT_EQ(_last->BundleVersion, Denovra::Utility::ClientProfile::Current().BundleVersion);
    EXPECT_FALSE(_last->DeveloperKey);
    EXPECT_NE(_last->CurrentTimeUtc.Ticks(), 0);
    ASSERT_EQ(_last->RpcCalls.size(), 3u);
    auto texts = [](const Ostrane::Messages::RpcCall& call) {
        std::vector<std::string> out;
        for (const auto& arg : call.Args) out.push_back(arg.ToString());
        return out;
    };
    EXPECT_EQ(_last->RpcCalls[0].FunctionName, "GetLeaderboardSlice");
    // The order sent is not that of the method: the type comes first, then the list of friends,
    // then the last parameter 0, and the two 100s at the end.
    EXPECT_EQ(texts(_last->RpcCalls[0]),
              (std::vector<std::string>{"{ AllTime : Ostrane.LeaderboardType }",
                                        "{ System.String[] : System.String[] }", "{ 0 : System.Int32 }",
                                        "{ 100 : System.Int32 }", "{ 100 : System.Int32 }"}));
    // The text form of an array shows just its type, so its contents are checked separately.
    const auto* friends = _last->RpcCalls[0].Args[1].Arg().Get<Denovra::Utility::Array<std::string>>();
    ASSERT_TRUE(friends);
    EXPECT_TRUE(friends->empty());
    // Here the score 77, the method's first parameter, travels last and as a 64-bit number.
    EXPECT_EQ(texts(_last->RpcCalls[1]),
              (std::vector<std::string>{"{ FriendAllTime : Ostrane.LeaderboardType }",
                                        "{ System.String[] : System.String[] }", "{ 0 : System.Int32 }",
                                        "{ 77 : System.Int64 }"}));
    EXPECT_EQ(texts(_last->RpcCalls[2]), std::vector<std::string>{"{ signal : System.String }"});
    EXPECT_FALSE(_last->RpcCalls[2].CallbackFunctionName);
}

TEST_F(PeerTest, GameClosedMidFlightCallsNothingAndKeepsTheStoredCalls) {
    _answer = Answer::Hold;
    bool called = false;
    Server().SetMyScore(9);
    Server().GetAdInterval([&](int) { called = true; });
    ASSERT_TRUE(RunUntil([&] { return _received.load() == 1; }));
    // Destroys the scene with the controller in it while the peer still holds the answer. The
    // request must be gone at once, with no frame left to clean it up.
    StopGame();
    EXPECT_FALSE(called);  // the screens that asked are gone as well
    EXPECT_EQ(Engine::HttpClient::ActiveCount(), 0u);
    // The client went with the scene, so the store is read directly under its key; the preferences
    // stay open until TearDown.
    EXPECT_EQ(Denovra::Utility::EncryptedPlayerPrefs::GetOrCreateList<Ostrane::Messages::RpcCall>(
                  ServerController::RpcCallsKey)
                  .size(),
              1u);
}

}  // namespace
}  // namespace ClientTests
