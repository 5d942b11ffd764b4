// Every kind of body the server must refuse: each gets its status and a logged error, changes nothing,
// and the server answers a sound message right after it. A call the server refuses is refused on its
// own: the message's other calls are answered.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>

#include "tests/server/server_harness.h"

using namespace ServerHarness;

namespace {

// A message from "victim" whose calls are the given JSON text; a sound message sets the victim's score.
std::string MessageText(const std::string& calls, const std::string& device = "\"victim\"",
                        const std::string& type = "Ostrane.Messages.RpcMessage, Ostrane") {
    return R"({"$type":")" + type + R"(","DeviceId":)" + device +
           R"(,"RpcCalls":{"$type":"System.Collections.Generic.List`1[[Ostrane.Messages.RpcCall, Ostrane]], mscorlib","$values":[)" +
           calls + "]}}";
}

// Each call carries the same ID, so the tests below find a call's response by its place in the
// message. Empty args give an empty argument list.
std::string CallText(const std::string& function, const std::string& args) {
    return R"({"$type":"Ostrane.Messages.RpcCall, Ostrane","ID":"c1","FunctionName":")" + function +
           R"(","Args":{"$type":"Ostrane.Messages.RpcArgument[], Ostrane","$values":[)" + args + "]}}";
}

// raw goes in unquoted: 777 arrives as a number and "777" as a text, whatever type name stands
// beside it. A test can so pair a value with a type that does not fit.
std::string Arg(const std::string& raw, const std::string& type) {
    return R"({"$type":"Ostrane.Messages.RpcArgument, Ostrane","RawArg":)" + raw + R"(,"TypeName":")" + type +
           R"("})";
}

const std::string Int32Zero = Arg("0", "System.Int32");
// The score is text, not a number, so that values such as -1 go out exactly as written.
std::string ScoreCall(const std::string& score = "777") {
    return CallText("SetMyScore", Arg(score, "System.Int64") + "," + Int32Zero);
}

// Gives the whole typed array, not only its items: Friends(2) lists "f0","f1", and Friends(0) is
// an empty but present array.
std::string Friends(int count) {
    std::string values;
    for (int i = 0; i < count; ++i)
        values.append(i ? "," : "").append("\"f").append(std::to_string(i)).append("\"");
    return R"({"$type":"System.String[], mscorlib","$values":[)" + values + "]}";
}

// friends must be a complete JSON array object, as Friends makes, because it becomes the
// argument's raw value.
std::string BoardCall(const std::string& friends) {
    return CallText("GetMaxLeaderboardPlace", Arg("0", "Ostrane.LeaderboardType") + "," +
                                                  Arg(friends, "System.String[]") + "," + Int32Zero);
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Sends raw HTTP and gives the status line's code (0 when nothing came back).
int RawRequest(int port, const std::string& request) {
    // A bare socket lets a test declare a length that differs from what it sends, which the
    // Client's Post gives no way to do.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return 0;
    }
    // If the server waited for the rest of a body that never comes, recv would give up after five
    // seconds and the result would be 0, so the test fails instead of hanging.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    (void)::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    // Zero-filled and read one byte short, so the text is terminated when atoi reads it.
    char reply[256] = {};
    const ssize_t got = ::recv(fd, reply, sizeof reply - 1, 0);
    ::close(fd);
    // In "HTTP/1.1 413" the code starts at offset 9 and ends at byte 12; anything shorter holds no
    // whole code.
    if (got < 12) return 0;
    return std::atoi(reply + 9);
}

// Posts each bad body to one running server and checks four things after it: the status, one new
// error line, an unchanged board, and no player made for "victim". Since the server and its store
// are shared by all cases, damage done by one case would also show in the later ones.
TEST(MalformedBodyTest, RefusedAndNothingChanges) {
    // The order of these locals matters: they are destroyed in reverse, so the client goes first,
    // then the server stops, and the folder with its database goes last.
    TempFolder folder;
    Engine::SystemTimeSource time;
    Server server(folder.Path() / "db.sqlite", time);
    Client client(server.Port());
    // Puts exactly one player on the board, which is the count of 1 that every case checks for
    // afterwards.
    ASSERT_EQ(client.Send(From("control", {SetMyScore(5)})).Status, 200);

    const std::string sound = MessageText(ScoreCall());
    std::vector<std::uint8_t> cut = WireFixture::Body(sound);
    cut.resize(cut.size() - 9);
    // Each round wraps the text in one more object holding one more array, so 100 rounds give 200
    // levels of brackets around the 1.
    std::string deep = "1";
    for (int i = 0; i < 100; ++i) deep = R"({"$type":"System.String[], mscorlib","$values":[)" + deep + "]}";
    // Two MiB of spaces before the closing brace leave the JSON valid, so only its inflated size
    // is at fault. Repeated spaces compress to very little, which keeps the posted body small
    // enough to avoid the 413 of the last case.
    std::string padded = sound;
    padded.insert(padded.size() - 1, std::string(2 << 20, ' '));
    // The loop makes 101 calls, and the case puts a score call in front of them, 102 in all. With
    // the score first, a server that answered calls until it met the limit would have stored it,
    // and the check on "victim" would fail.
    std::string manyCalls;
    for (int i = 0; i < 101; ++i) manyCalls.append(i ? "," : "").append(CallText("GetAdInterval", ""));
    // Only the pass phrase differs; the scramble key is the right one.
    const Ostrane::WireKeys otherKeys{"OTHERPASSPHRASE0123456789ABCD", WireFixture::TestKeys.ScrambleKey};

    std::ifstream nrbfFile(std::string(MAIVOR_REFERENCE_DIR) + "/nrbf-rpcmessage.bin", std::ios::binary);
    std::vector<std::uint8_t> largeBinary{std::istreambuf_iterator<char>(nrbfFile),
                                          std::istreambuf_iterator<char>()};
    // Brings the stream to 40,960 bytes, with zeros after its own: over the 32,768 that the case
    // names, yet far below the 1 MiB that bounds the inflated text.
    largeBinary.resize(40 * 1024, 0);

    struct Case {
        std::string What;
        std::vector<std::uint8_t> Body;
        int Status;
    };
    // The cases go roughly from the outer layers of the wire format inwards: raw bytes, scramble,
    // gzip, JSON, then the message and its limits. Most carry the score call of the sound message,
    // so a refusal that came too late would leave a score of 777 behind. Only the last, 66,560
    // bytes against a limit of 65,536, is refused for its posted size and gets 413.
    const std::vector<Case> cases = {
        {"an empty body", {}, 400},
        {"bytes of nothing", Bytes(std::string(100, 'x')), 400},
        {"another pass phrase", WireFixture::Body(sound, otherKeys), 400},
        {"gzip without the scramble", WireFixture::Gzip(WireFixture::Utf16(sound)), 400},
        {"scrambled but not gzip", WireFixture::Scramble(WireFixture::Utf16(sound), WireFixture::TestKeys),
         400},
        {"a cut body", cut, 400},
        {"no JSON inside", WireFixture::Body("SetMyScore(777)"), 400},
        {"an unknown type of value",
         WireFixture::Body(MessageText(CallText(
             "SetMyScore",
             Arg(R"({"$type":"System.Diagnostics.Process, System"})", "System.Int64") + "," + Int32Zero))),
         400},
        {"an unknown message type",
         WireFixture::Body(MessageText(ScoreCall(), "\"victim\"", "Ostrane.Messages.RpcCall, Ostrane")), 400},
        {"nesting too deep",
         WireFixture::Body(
             MessageText(CallText("SetMyScore", Arg(deep, "System.String[]") + "," + Int32Zero))),
         400},
        {"101 calls", WireFixture::Body(MessageText(ScoreCall() + "," + manyCalls)), 400},
        {"a device id with a lone surrogate",
         WireFixture::Body(MessageText(ScoreCall(), "\"vic\\ud800tim\"")), 400},
        {"a device id with a control character",
         WireFixture::Body(MessageText(ScoreCall(), "\"vic\\u0007tim\"")), 400},
        {"more than 1 MiB inflated", WireFixture::Body(padded), 400},
        {"a binary message over 32 KiB",
         WireFixture::Scramble(WireFixture::Gzip(largeBinary), WireFixture::TestKeys), 400},
        {"more than 64 KiB", Bytes(std::string(65 * 1024, 'x')), 413},
    };
    // A running count, raised by one per case. It also catches an error logged by the two sound
    // reads, because the next case would then find one line too many.
    std::size_t errors = server.Errors().size();
    for (const Case& c : cases) {
        EXPECT_EQ(client.Post(std::string(c.Body.begin(), c.Body.end())), c.Status) << c.What;
        EXPECT_EQ(server.Errors().size(), ++errors) << c.What;
        const Exchange after =
            client.Send(From("control", {GetMaxLeaderboardPlace(LeaderboardType::AllTime),
                                         GetMyLeaderboardData(LeaderboardType::AllTime, 0)}));
        // Only "control" is on the board, and getting this answer at all shows that the same
        // server still serves.
        EXPECT_EQ(IntResult(after, 0), 1) << c.What;
        // An Id of 0 means that no player exists for the device, so this checks more than an
        // unchanged score.
        const Exchange victim =
            client.Send(From("victim", {GetMyLeaderboardData(LeaderboardType::AllTime, 0)}));
        EXPECT_EQ(MyDataResult(victim, 0).Id, 0) << c.What;
    }
    // A sound body of the same kind is taken, so the cases above failed for the reason they name.
    EXPECT_EQ(client.Post(WireFixture::Body(MessageText(ScoreCall() + "," + BoardCall(Friends(500))))), 200);
    // The message just taken listed 500 friends, the most that passes: the next test has 501
    // refused. Its 777 is stored for the very device that had no player through all the cases.
    EXPECT_EQ(
        MyDataResult(client.Send(From("victim", {GetMyLeaderboardData(LeaderboardType::AllTime, 0)})), 0)
            .Score,
        777);
}

// Sends each bad call in one message with two sound ones. Responses keep the order of the calls: 0
// is the refused call, 1 the score and 2 the board count.
TEST(MalformedBodyTest, ARefusedCallLeavesTheOtherCallsAnswered) {
    TempFolder folder;
    Engine::SystemTimeSource time;
    Server server(folder.Path() / "db.sqlite", time);
    Client client(server.Port());
    const std::string longId = "\"" + std::string(257, 'f') + "\"";
    // Each entry breaks one thing in a call that would otherwise be taken. The message around it
    // stays sound, so the status is 200 and not the 400 of the test above.
    const std::vector<std::pair<std::string, std::string>> badCalls = {
        {"a text for a number", CallText("SetMyScore", Arg("\"777\"", "System.String") + "," + Int32Zero)},
        {"a number under a foreign type name",
         CallText("SetMyScore", Arg("777", "System.IO.FileInfo") + "," + Int32Zero)},
        {"too few arguments", CallText("SetMyScore", Arg("777", "System.Int64"))},
        {"a negative score", ScoreCall("-1")},
        {"an undefined board",
         CallText("GetMaxLeaderboardPlace", Arg("2", "Ostrane.LeaderboardType") + "," +
                                                Arg(Friends(0), "System.String[]") + "," + Int32Zero)},
        {"a board call without its friends", CallText("GetMaxLeaderboardPlace", Int32Zero)},
        {"501 friend ids", BoardCall(Friends(501))},
        {"a friend id that is too long",
         BoardCall(R"({"$type":"System.String[], mscorlib","$values":[)" + longId + "]}")},
        {"a friend id with a lone surrogate",
         BoardCall(R"({"$type":"System.String[], mscorlib","$values":["f\udc00"]})")},
    };
    int n = 0;
    for (const auto& [what, bad] : badCalls) {
        // The name uses n before it is raised and everything below uses it after: the first round
        // is "player-0" with score 1001 and an expected board count of 1.
        const std::string device = "player-" + std::to_string(n++);
        const std::size_t errors = server.Errors().size();
        // The refused call stands first, as an old stored call does in front of newer ones.
        const Exchange answer = client.SendBody(WireFixture::Body(
            MessageText(bad + "," + ScoreCall(std::to_string(1000 + n)) + "," + BoardCall(Friends(0)),
                        "\"" + device + "\"")));
        // These are assertions that stop the test, because the lines after them index into the
        // answer.
        ASSERT_EQ(answer.Status, 200) << what;
        ASSERT_TRUE(answer.Answer) << what;
        ASSERT_EQ(answer.Answer->RpcResponses.size(), 3u) << what;
        EXPECT_TRUE(answer.Answer->RpcResponses[0].Result->Arg().IsNull()) << what;
        // Each round's sound score adds one new player, so the count equals n. It also shows that
        // the board call sees the write made just before it in the same message.
        EXPECT_EQ(IntResult(answer, 2), n) << what;
        EXPECT_EQ(server.Errors().size(), errors + 1) << what;
        // Reads the score back in a message of its own, which shows that it was kept and not only
        // answered.
        const auto row =
            MyDataResult(client.Send(From(device, {GetMyLeaderboardData(LeaderboardType::AllTime, 0)})), 0);
        EXPECT_EQ(row.Score, 1000 + n) << what;
    }
    // A write of a message without a device is refused on its own too; nothing is stored for it.
    const Exchange nobody =
        client.SendBody(WireFixture::Body(MessageText(ScoreCall() + "," + BoardCall(Friends(0)), "null")));
    ASSERT_EQ(nobody.Status, 200);
    EXPECT_TRUE(nobody.Answer->RpcResponses[0].Result->Arg().IsNull());
    // After nine bad calls n is 9, and the count stays there: the score without a device made no
    // player, while the read beside it was still answered.
    EXPECT_EQ(IntResult(nobody, 1), n);
}

TEST(MalformedBodyTest, AFormEncodedBodyIsReadAsBytes) {
    TempFolder folder;
    Engine::SystemTimeSource time;
    Server server(folder.Path() / "db.sqlite", time);
    Client client(server.Port());
    // Friend ids of random letters, so the body stays large after compression.
    std::mt19937 random(7);
    // 150 ids of 200 letters are 30,000 letters at about 4.7 bits each, some 17,600 bytes however
    // well they are packed, which is above the 16,384 asserted below. The generator's fixed seed
    // gives the same ids on each run.
    std::string ids;
    for (int i = 0; i < 150; ++i) {
        std::string id(200, 'a');
        for (char& c : id) c = static_cast<char>('a' + random() % 26);
        ids += (i ? ",\"" : "\"") + id + "\"";
    }
    const std::vector<std::uint8_t> body = WireFixture::Body(MessageText(
        ScoreCall() + "," + BoardCall(R"({"$type":"System.String[], mscorlib","$values":[)" + ids + "]}")));
    // Guards the test's own premise: a smaller body would pass without trying the size that
    // matters here.
    ASSERT_GT(body.size(), 16u * 1024);
    const Exchange answer = client.SendBody(body, "application/x-www-form-urlencoded");
    ASSERT_EQ(answer.Status, 200);
    EXPECT_EQ(IntResult(answer, 1), 1);
    EXPECT_TRUE(server.Errors().empty());
}

TEST(MalformedBodyTest, BodiesAreBoundedBeforeTheyAreRead) {
    TempFolder folder;
    Engine::SystemTimeSource time;
    Server server(folder.Path() / "db.sqlite", time);
    Client client(server.Port());
    // The same bytes serve twice: refused with a Content-Encoding header, then taken without it,
    // so the header alone makes the difference.
    const std::vector<std::uint8_t> body = WireFixture::Body(MessageText(ScoreCall()));
    const std::string text(body.begin(), body.end());
    // A declared length of a gigabyte is refused at once, with only a few bytes sent.
    EXPECT_EQ(
        RawRequest(server.Port(), "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000000\r\n\r\nabc"),
        413);
    // A chunked body declares no length, so there is nothing to check before reading, and it is
    // refused although it holds only three bytes.
    EXPECT_EQ(
        RawRequest(server.Port(),
                   "POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n"),
        411);
    EXPECT_EQ(client.Post(text, {{"Content-Encoding", "gzip"}}), 415);
    EXPECT_EQ(
        MyDataResult(client.Send(From("victim", {GetMyLeaderboardData(LeaderboardType::AllTime, 0)})), 0).Id,
        0);
    EXPECT_EQ(client.Post(text), 200);
    // One line each for the 413, the 411 and the 415; the accepted post adds none.
    EXPECT_EQ(server.Errors().size(), 3u);
}

TEST(MalformedBodyTest, TheBinaryObjectStreamIsAMessageToo) {
    TempFolder folder;
    Engine::SystemTimeSource time;
    Server server(folder.Path() / "db.sqlite", time);
    Client client(server.Port());
    std::ifstream file(std::string(MAIVOR_REFERENCE_DIR) + "/nrbf-rpcmessage.bin", std::ios::binary);
    const std::vector<std::uint8_t> stream{std::istreambuf_iterator<char>(file),
                                           std::istreambuf_iterator<char>()};
    // The stream is gzipped and scrambled like the JSON messages but is not turned into UTF-16
    // first, so the server has to tell the two forms apart after inflating.
    EXPECT_EQ(client.Post(WireFixture::Scramble(WireFixture::Gzip(stream), WireFixture::TestKeys)), 200);
    // Its SetMyScore(1234) came from the device "device-é中", which offered the platform id "g-42".
    const auto row =
        MyDataResult(client.Send(From("device-é中", {GetMyLeaderboardData(LeaderboardType::AllTime, 0)})), 0);
    EXPECT_EQ(row.Score, 1234);
    // Asks as another device and names the player only by platform id; "reader" has no score, so
    // the slice holds that one row.
    const Rows friends = SliceResult(
        client.Send(From("reader", {GetLeaderboardSlice(LeaderboardType::FriendAllTime, 0, 10, {"g-42"})})),
        0);
    ASSERT_EQ(friends.size(), 1u);
    // The same Id by both routes shows that the device and the platform id lead to one player.
    EXPECT_EQ(friends[0].Id, row.Id);
    EXPECT_TRUE(server.Errors().empty());
}

}  // namespace
