// Bodies that cost the reader far more than their size: each is refused with its first fault, fast
// and in a few bytes of memory, however many faults it holds.
#include "server/message_body.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/json_error_capture.h"
#include "tests/support/wire_fixture.h"

namespace {

using Maivor::Server::ReadMessageBody;

constexpr std::size_t MaxInflated = 1024 * 1024;
constexpr std::size_t MaxValues = 20'000;

std::string Repeated(const std::string& item, int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list.append(i ? "," : "").append(item);
    return list;
}

std::string Message(const std::string& extra, const std::string& calls) {
    return R"({"$type":"Ostrane.Messages.RpcMessage, Ostrane","DeviceId":"d1",)" + extra +
           R"("RpcCalls":{"$type":"System.Collections.Generic.List`1[[Ostrane.Messages.RpcCall, Ostrane]], mscorlib","$values":[)" +
           calls + "]}}";
}

// A friend-progress argument whose one dictionary key is `key` and whose value lists `values`.
std::string ProgressCall(const std::string& key, const std::string& values) {
    const std::string type =
        "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[System.String[], mscorlib]], "
        "mscorlib";
    const std::string raw = R"({"$type":")" + type + R"(",")" + key +
                            R"(":{"$type":"System.String[], mscorlib","$values":[)" + values + "]}}";
    return R"({"$type":"Ostrane.Messages.RpcCall, Ostrane","ID":"x","FunctionName":"GetFriendProgress",)"
           R"("Args":{"$type":"Ostrane.Messages.RpcArgument[], Ostrane","$values":[)"
           R"({"$type":"Ostrane.Messages.RpcArgument, Ostrane","RawArg":)" +
           raw + R"(,"TypeName":")" + type + R"("}]}})";
}

TEST(MessageBodyTest, ThousandsOfFaultsAreRefusedWithTheFirst) {
    Maivor::Server::JsonErrorCapture::Install();
    struct Case {
        std::string What;
        std::string Text;
        std::string Fault;  // the end of the refusal
    };
    // Every fault's place is counted from the start of the text, and each names its path.
    const std::string manyFaultsLate =
        Message(R"("Pad":")" + std::string(400'000, 'x') + R"(",)", Repeated("1", 19'000));
    const std::string firstLate =
        ", line 1, position " + std::to_string(manyFaultsLate.find("[1,") + 2) + ".";
    const std::vector<Case> cases = {
        {"19,000 faulty calls after 400 KB", manyFaultsLate, firstLate},
        {"19,000 faulty texts under a 400 KB dictionary key",
         Message("", ProgressCall(std::string(400'000, '0') + "1", Repeated("{}", 19'000))),
         "RawArg." + std::string(64, '0') + "....$values[0]'"},
    };
    for (const Case& c : cases) {
        const auto message =
            ReadMessageBody(WireFixture::Body(c.Text), WireFixture::TestKeys, MaxInflated, MaxValues);
        ASSERT_FALSE(message) << c.What;
        const std::string& error = message.Error();
        EXPECT_LT(error.size(), 1000u) << c.What;
        EXPECT_NE(error.find(c.Fault), std::string::npos) << c.What << ": " << error;
    }
}

}  // namespace
