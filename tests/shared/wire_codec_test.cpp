/*
 * Checks the whole path of a message body: the message becomes JSON text in UTF-16, is compressed
 * with gzip and then XORed with a repeating key stream, and reading undoes these steps in reverse.
 * Exact texts and hand-built bodies from WireFixture serve as the yardstick, so that writer and
 * reader cannot simply agree on a shared mistake. Later tests cover the ways a body is refused,
 * the limit on inflated size, and the scramble by itself. Error sinks and installed keys are
 * static state of the codec, which the tests set and clear again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>

#include "framework/utility/json_serializer.h"
#include "shared/aes_encryptor.h"
#include "shared/leaderboard_player_data.h"
#include "shared/leaderboard_type.h"
#include "shared/rpc_message_utility.h"
#include "shared/utils.h"
#include "tests/support/wire_fixture.h"

using namespace Ostrane;
using namespace Ostrane::Messages;
using Denovra::Utility::AnyValue;
using Denovra::Utility::Array;
using Denovra::Utility::DateTime;
using Denovra::Utility::DateTimeKind;
using Denovra::Utility::JsonSerializer;
using Denovra::Utility::RpcMessageUtility;

namespace {

// Gathers what the message codec and the JSON reader log in one list, so a test can tell a logged
// failure from one returned to the caller, and can check that a good read logs nothing.
class WireCodecTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RpcMessageUtility::SetErrorSink([this](std::string_view line) { errors.emplace_back(line); });
        JsonSerializer::SetErrorSink([this](std::string_view line) { errors.emplace_back(line); });
    }
    // The sinks hold this fixture's address and would outlive it, so they must be removed before
    // it is destroyed; a later log line would otherwise write into a dead object.
    void TearDown() override {
        RpcMessageUtility::SetErrorSink(nullptr);
        JsonSerializer::SetErrorSink(nullptr);
    }
    std::vector<std::string> errors;
};

// The serializer yields UTF-16 little-endian bytes; turning them into UTF-8 lets them be compared
// with the literals in this file.
std::string Compact(const RpcMessage& message) {
    return Denovra::Utility::Utf16LeToUtf8(JsonSerializer::Instance().SerializeToBytes(message));
}

// A message as the client sends it, and the exact text every peer must produce for it.
RpcMessage ClientMessage() {
    RpcMessage message;
    message.DeviceId = "device-é中";
    message.BundleVersion = "1.4.0";
    message.DevicePlatform = RpcMessage::Platform::Android;
    RpcCall score("SetMyScore", std::nullopt,
                  std::vector{AnyValue::From(std::int64_t{1234}), AnyValue::From(std::int32_t{0})});
    // Replaces the fresh id from the constructor; the expected text needs the same one on each
    // run.
    score.ID = "11111111-2222-3333-4444-555555555555";
    RpcCall slice("GetLeaderboardSlice", std::nullopt,
                  std::vector{AnyValue::From(LeaderboardType::FriendAllTime),
                              AnyValue::From(Array<std::string>{"f1"}), AnyValue::From(std::int32_t{0}),
                              AnyValue::From(std::int32_t{100}), AnyValue::From(std::int32_t{100})});
    slice.ID = "66666666-7777-8888-9999-000000000000";
    RpcCall ad("GetAdInterval", std::nullopt, std::nullopt);
    ad.ID = "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee";
    message.RpcCalls = {score, slice, ad};
    // A tick is 100 nanoseconds, so 1234567 ticks print as the fraction .1234567. The Utc kind
    // adds the closing Z, and the Unspecified kind below has none.
    message.CurrentTimeUtc = DateTime(2021, 3, 4, 5, 6, 7, DateTimeKind::Utc).AddTicks(1234567);
    message.CurrentLocalTime = DateTime(2021, 3, 4, 5, 6, 7, DateTimeKind::Unspecified);
    return message;
}

// Member order, type tags and spacing all count, since the comparison is by exact text. Adjacent
// raw literals join with nothing between them, so the line breaks here are not part of it. Unset
// members are written as null rather than left out, and enumerations go as numbers: Android as 1,
// FriendAllTime as 10.
constexpr std::string_view ClientMessageText =
    R"({"$type":"Ostrane.Messages.RpcMessage, Ostrane","AppleId":null,"GoogleId":null,"DeviceId":"device-é中",)"
    R"("FacebookId":null,"VkontakteId":null,"BundleVersion":"1.4.0","DevicePlatform":1,"DeveloperKey":null,)"
    R"("RpcCalls":{"$type":"System.Collections.Generic.List`1[[Ostrane.Messages.RpcCall, Ostrane]], mscorlib","$values":[)"
    R"({"$type":"Ostrane.Messages.RpcCall, Ostrane","ID":"11111111-2222-3333-4444-555555555555","FunctionName":"SetMyScore",)"
    R"("Args":{"$type":"Ostrane.Messages.RpcArgument[], Ostrane","$values":[)"
    R"({"$type":"Ostrane.Messages.RpcArgument, Ostrane","RawArg":1234,"TypeName":"System.Int64"},)"
    R"({"$type":"Ostrane.Messages.RpcArgument, Ostrane","RawArg":0,"TypeName":"System.Int32"}]},"CallbackFunctionName":null},)"
    R"({"$type":"Ostrane.Messages.RpcCall, Ostrane","ID":"66666666-7777-8888-9999-000000000000","FunctionName":"GetLeaderboardSlice",)"
    R"("Args":{"$type":"Ostrane.Messages.RpcArgument[], Ostrane","$values":[)"
    R"({"$type":"Ostrane.Messages.RpcArgument, Ostrane","RawArg":10,"TypeName":"Ostrane.LeaderboardType"},)"
    R"({"$type":"Ostrane.Messages.RpcArgument, Ostrane","RawArg":{"$type":"System.String[], mscorlib","$values":["f1"]},"TypeName":"System.String[]"},)"
    R"({"$type":"Ostrane.Messages.RpcArgument, Ostrane","RawArg":0,"TypeName":"System.Int32"},)"
    R"({"$type":"Ostrane.Messages.RpcArgument, Ostrane","RawArg":100,"TypeName":"System.Int32"},)"
    R"({"$type":"Ostrane.Messages.RpcArgument, Ostrane","RawArg":100,"TypeName":"System.Int32"}]},"CallbackFunctionName":null},)"
    R"({"$type":"Ostrane.Messages.RpcCall, Ostrane","ID":"aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee","FunctionName":"GetAdInterval",)"
    R"("Args":{"$type":"Ostrane.Messages.RpcArgument[], Ostrane","$values":[]},"CallbackFunctionName":null}]},)"
    R"("RpcResponses":{"$type":"System.Collections.Generic.List`1[[Ostrane.Messages.RpcMessage+RpcResponse, Ostrane]], mscorlib","$values":[]},)"
    R"("CurrentTimeUtc":"2021-03-04T05:06:07.1234567Z","CurrentLocalTime":"2021-03-04T05:06:07.0000000"})";

// A server answer written by hand: leaderboard rows, an enumeration, a 32-bit number, a null result.
constexpr std::string_view ServerAnswerText = R"({
  "$type": "Ostrane.Messages.RpcMessage, Ostrane", "AppleId": null, "DeviceId": null, "DevicePlatform": 0,
  "RpcCalls": {"$type": "System.Collections.Generic.List`1[[Ostrane.Messages.RpcCall, Ostrane]], mscorlib", "$values": []},
  "RpcResponses": {"$type": "System.Collections.Generic.List`1[[Ostrane.Messages.RpcMessage+RpcResponse, Ostrane]], mscorlib", "$values": [
    {"$type": "Ostrane.Messages.RpcMessage+RpcResponse, Ostrane", "CallID": "a", "Result":
      {"$type": "Ostrane.Messages.RpcArgument, Ostrane", "RawArg": {"$type": "Ostrane.LeaderboardPlayerData[], Ostrane", "$values": [
        {"$type": "Ostrane.LeaderboardPlayerData, Ostrane", "Name": "Ann", "Score": 9000000000, "Position": 1, "RealPosition": 1, "PictureURL": "icon_3", "Id": 17},
        {"$type": "Ostrane.LeaderboardPlayerData, Ostrane", "Name": "123456", "Score": 5, "Position": 2, "RealPosition": 7, "PictureURL": null, "Id": 123456}]},
       "TypeName": "Ostrane.LeaderboardPlayerData[]"}},
    {"$type": "Ostrane.Messages.RpcMessage+RpcResponse, Ostrane", "CallID": "b", "Result":
      {"$type": "Ostrane.Messages.RpcArgument, Ostrane", "RawArg": 10, "TypeName": "Ostrane.LeaderboardType"}},
    {"$type": "Ostrane.Messages.RpcMessage+RpcResponse, Ostrane", "CallID": "c", "Result":
      {"$type": "Ostrane.Messages.RpcArgument, Ostrane", "RawArg": 7, "TypeName": "System.Int32"}},
    {"$type": "Ostrane.Messages.RpcMessage+RpcResponse, Ostrane", "CallID": "d", "Result":
      {"$type": "Ostrane.Messages.RpcArgument, Ostrane", "RawArg": null, "TypeName": null}}]},
  "CurrentTimeUtc": "2022-05-06T07:08:09.0000000Z", "CurrentLocalTime": "2022-05-06T07:08:09.0000000"
})";

TEST_F(WireCodecTest, TheWireFormIsExact) {
    EXPECT_EQ(Compact(ClientMessage()), ClientMessageText);
    // A new message has both lists present and empty; a missing argument writes two nulls.
    RpcMessage empty;
    const std::string text = Compact(empty);
    EXPECT_NE(
        text.find(
            R"("RpcCalls":{"$type":"System.Collections.Generic.List`1[[Ostrane.Messages.RpcCall, Ostrane]], mscorlib","$values":[]})"),
        std::string::npos);
    // One argument that is null, unlike std::nullopt, which gives an empty argument list.
    RpcCall withNull("F", std::nullopt, std::vector<AnyValue>{AnyValue()});
    EXPECT_EQ(Denovra::Utility::Utf16LeToUtf8(JsonSerializer::Instance().SerializeToBytes(withNull.Args[0])),
              R"({"$type":"Ostrane.Messages.RpcArgument, Ostrane","RawArg":null,"TypeName":null})");
    EXPECT_TRUE(withNull.Args[0].Arg().IsNull());
}

TEST_F(WireCodecTest, OurBodiesReadBackEqual) {
    const RpcMessage message = ClientMessage();
    const std::vector<std::uint8_t> body = RpcMessageUtility::Serialize(message, WireFixture::TestKeys);
    // The body is the hand-made encoder's body of the same text, up to the freedom of deflate: unscramble
    // it by hand, and it is a gzip stream of that UTF-16 text.
    const std::vector<std::uint8_t> gzip = WireFixture::Scramble(body, WireFixture::TestKeys);
    EXPECT_EQ(Utils::DecompressGzip(gzip), WireFixture::Utf16(ClientMessageText));

    const auto read = RpcMessageUtility::Deserialize(body, WireFixture::TestKeys);
    // The result holds an optional message: ValueOr({}) is false for an error as well as for none,
    // and **read then goes through both layers.
    ASSERT_TRUE(read.ValueOr({})) << read.Error();
    EXPECT_EQ(Compact(**read), ClientMessageText);
    EXPECT_TRUE((*read)->CurrentTimeUtc.IsIdentical(message.CurrentTimeUtc));
    EXPECT_TRUE(errors.empty());
}

TEST_F(WireCodecTest, HandBuiltBodiesDecode) {
    const auto read =
        RpcMessageUtility::Deserialize(WireFixture::Body(ClientMessageText), WireFixture::TestKeys);
    ASSERT_TRUE(read.ValueOr({})) << read.Error();
    const RpcMessage& m = **read;
    EXPECT_EQ(m.DeviceId, "device-é中");
    EXPECT_EQ(m.DevicePlatform, RpcMessage::Platform::Android);
    ASSERT_EQ(m.RpcCalls.size(), 3u);
    // In JSON both numbers look alike; the TypeName beside each makes this one 64 bits wide and
    // the next 32.
    EXPECT_EQ(*m.RpcCalls[0].Args[0].Arg().Get<std::int64_t>(), 1234);
    EXPECT_EQ(*m.RpcCalls[0].Args[1].Arg().Get<std::int32_t>(), 0);
    EXPECT_EQ(*m.RpcCalls[1].Args[0].Arg().Get<LeaderboardType>(), LeaderboardType::FriendAllTime);
    EXPECT_EQ(*m.RpcCalls[1].Args[1].Arg().Get<Array<std::string>>(), Array<std::string>{"f1"});
    EXPECT_TRUE(m.RpcCalls[2].Args.empty());

    // This text has line breaks and spaces and leaves out members such as GoogleId and
    // BundleVersion, so it shows that reading needs neither the writer's compact form nor a full
    // set of members.
    const auto answer =
        RpcMessageUtility::Deserialize(WireFixture::Body(ServerAnswerText), WireFixture::TestKeys);
    ASSERT_TRUE(answer.ValueOr({})) << answer.Error();
    const auto& responses = (*answer)->RpcResponses;
    ASSERT_EQ(responses.size(), 4u);
    const auto* rows = responses[0].Result->Arg().Get<Array<LeaderboardPlayerData>>();
    ASSERT_NE(rows, nullptr);
    // 9000000000 is above 4294967295 and would not survive a 32-bit score.
    EXPECT_EQ((*rows)[0], (LeaderboardPlayerData{"Ann", 9000000000, 1, 1, "icon_3", 17}));
    // Position 2 and RealPosition 7 differ, so swapping the two would be noticed; a null picture
    // reads as no value, not as an empty text.
    EXPECT_EQ((*rows)[1], (LeaderboardPlayerData{"123456", 5, 2, 7, std::nullopt, 123456}));
    EXPECT_EQ(*responses[1].Result->Arg().Get<LeaderboardType>(), LeaderboardType::FriendAllTime);
    ASSERT_TRUE(responses[2].Result->Arg().Is<std::int32_t>());
    EXPECT_EQ(*responses[2].Result->Arg().Get<std::int32_t>(), 7);
    EXPECT_TRUE(responses[3].Result->Arg().IsNull());
    EXPECT_TRUE((*answer)->CurrentTimeUtc.IsIdentical(DateTime(2022, 5, 6, 7, 8, 9, DateTimeKind::Utc)));
    EXPECT_TRUE(errors.empty());
}

TEST_F(WireCodecTest, TheReferenceBinaryStreamDecodes) {
    std::ifstream file(std::string(MAIVOR_REFERENCE_DIR) + "/nrbf-rpcmessage.bin", std::ios::binary);
    // istreambuf_iterator passes whitespace bytes through, and binary mode keeps line-end bytes
    // unchanged. A file that cannot be opened yields an empty vector, which the next check catches
    // before it can look like a decoding failure.
    const std::vector<std::uint8_t> stream{std::istreambuf_iterator<char>(file),
                                           std::istreambuf_iterator<char>()};
    ASSERT_FALSE(stream.empty());
    // The file holds only the innermost layer, so gzip and scramble are put on here. Deserialize
    // gets no hint of the format: the same call takes this binary stream and the JSON text.
    const auto body = WireFixture::Scramble(WireFixture::Gzip(stream), WireFixture::TestKeys);
    const auto read = RpcMessageUtility::Deserialize(body, WireFixture::TestKeys);
    ASSERT_TRUE(read.ValueOr({})) << read.Error();
    const RpcMessage& m = **read;
    EXPECT_EQ(m.GoogleId, "g-42");
    EXPECT_EQ(m.DeviceId, "device-é中");
    ASSERT_EQ(m.RpcCalls.size(), 3u);
    EXPECT_EQ(m.RpcCalls[0].ToString(),
              "{ SetMyScore({ 1234 : System.Int64 }, { 0 : System.Int32 }); ID 11111111 }");
    EXPECT_EQ(*m.RpcCalls[1].Args[0].Arg().Get<LeaderboardType>(), LeaderboardType::FriendAllTime);
    ASSERT_EQ(m.RpcResponses.size(), 3u);
    const auto* rows = m.RpcResponses[0].Result->Arg().Get<Array<LeaderboardPlayerData>>();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ((*rows)[1], (LeaderboardPlayerData{"123456", 5, 2, 7, std::nullopt, 123456}));
    EXPECT_EQ(*m.RpcResponses[1].Result->Arg().Get<std::int32_t>(), 3);
    EXPECT_EQ(m.RpcResponses[2].ToString(), "{ Result: { null : null } }");
}

TEST_F(WireCodecTest, BodiesThatCannotBeRead) {
    // Zero length: logged, none, and nothing else is tried.
    auto read = RpcMessageUtility::Deserialize(std::vector<std::uint8_t>{}, WireFixture::TestKeys);
    EXPECT_FALSE(read.ValueOr({}));
    // A result that is ok but holds no message marks a failure that was logged; Ok() separates it
    // from a returned error, since ValueOr({}) is false for both.
    EXPECT_TRUE(read.Ok());
    EXPECT_EQ(errors, std::vector<std::string>{"Trying to deserialize message with zero length"});
    errors.clear();

    // A cipher error (no scrambling key): logged with its text, none.
    read = RpcMessageUtility::Deserialize(WireFixture::Body(ClientMessageText),
                                          {WireFixture::TestKeys.PassPhrase, ""});
    EXPECT_FALSE(read.ValueOr({}));
    EXPECT_TRUE(read.Ok());
    EXPECT_EQ(errors, std::vector<std::string>{"The scrambling key is not set."});
    errors.clear();
    // Serialize has only the log to report through, and returns an empty body.
    EXPECT_TRUE(
        RpcMessageUtility::Serialize(ClientMessage(), {WireFixture::TestKeys.PassPhrase, ""}).empty());
    EXPECT_EQ(errors, std::vector<std::string>{"The scrambling key is not set."});
    errors.clear();

    // Not gzip after unscrambling (another pass phrase, a cut body, plain bytes): the error reaches
    // the caller and nothing is logged.
    const Ostrane::WireKeys otherKeys{"OTHERPASSPHRASE0123456789ABCD", WireFixture::TestKeys.ScrambleKey};
    std::vector<std::uint8_t> cut = WireFixture::Body(ClientMessageText);
    // Half a body keeps its gzip header but loses the end of the stream and its trailer, so this
    // case gets past the first bytes that the other two already spoil.
    cut.resize(cut.size() / 2);
    for (const auto& [body, keys] :
         {std::pair{WireFixture::Body(ClientMessageText), otherKeys}, std::pair{cut, WireFixture::TestKeys},
          std::pair{std::vector<std::uint8_t>{1, 2, 3}, WireFixture::TestKeys}}) {
        read = RpcMessageUtility::Deserialize(body, keys);
        EXPECT_FALSE(read.ValueOr({}));
        EXPECT_FALSE(read.Ok());
    }
    EXPECT_TRUE(errors.empty());

    // JSON that is not a message: logged by the JSON reader, none.
    read = RpcMessageUtility::Deserialize(WireFixture::Body("this is not json"), WireFixture::TestKeys);
    EXPECT_FALSE(read.ValueOr({}));
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the wording free.
    EXPECT_EQ(errors[0].rfind("Json error in RpcMessageUtility: ", 0), 0u);
}

TEST_F(WireCodecTest, InflatingStopsAtTheLimit) {
    // 4 << 20 is 4194304 bytes. Deflate packs equal bytes at about 1000 to 1, so the stream comes
    // to a few thousand bytes, under the 10000 checked below.
    const std::vector<std::uint8_t> zeros(4 << 20, 0);
    const std::vector<std::uint8_t> bomb = WireFixture::Gzip(zeros);
    EXPECT_LT(bomb.size(), 10000u);
    EXPECT_THROW(Utils::DecompressGzip(bomb, 1 << 20), GzipError);
    // The limit is inclusive: output of exactly 4194304 bytes is allowed.
    EXPECT_EQ(Utils::DecompressGzip(bomb, 4 << 20).size(), zeros.size());
    // A reused buffer, larger than the limit from an earlier stream, neither lifts the limit nor keeps
    // its old content.
    std::vector<std::uint8_t> reused;
    Utils::DecompressGzip(bomb, 4 << 20, reused);
    EXPECT_THROW(Utils::DecompressGzip(bomb, 1 << 20, reused), GzipError);
    // Whatever length the earlier calls left, the buffer must come back with 2 bytes, which is
    // also exactly the limit.
    Utils::DecompressGzip(WireFixture::Gzip({7, 8}), 2, reused);
    EXPECT_EQ(reused, (std::vector<std::uint8_t>{7, 8}));
    EXPECT_THROW(Utils::DecompressGzip(WireFixture::Gzip({7, 8, 9}), 2, reused), GzipError);
    // The size a stream's trailer states is not taken on trust: a bomb that states a small size still
    // stops at the limit, and a stream that states another size than it holds is refused.
    const auto stating = [](std::vector<std::uint8_t> stream, std::uint32_t size) {
        // The last four bytes of a gzip stream hold the uncompressed size, lowest byte first: 100
        // becomes 64 00 00 00 in hex. The stream is taken by value, so bomb itself keeps its true
        // size.
        for (int i = 0; i < 4; ++i)
            stream[stream.size() - 4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        return stream;
    };
    // Written out instead of EXPECT_THROW because the message matters: it must name the limit of
    // 1048576, which is 1 << 20, and not the stated 100.
    try {
        Utils::DecompressGzip(stating(bomb, 100), 1 << 20);
        ADD_FAILURE() << "the bomb inflated";
    } catch (const GzipError& error) {
        EXPECT_STREQ(error.what(), "The message inflates to more than 1048576 bytes.");
    }
    // Three bytes stated as four and then as two, so a wrong size is refused in both directions.
    EXPECT_THROW(Utils::DecompressGzip(stating(WireFixture::Gzip({1, 2, 3}), 4)), GzipError);
    EXPECT_THROW(Utils::DecompressGzip(stating(WireFixture::Gzip({1, 2, 3}), 2)), GzipError);
    // Deserialize turns the GzipError into an error result with the same text instead of letting
    // it escape.
    const auto read = RpcMessageUtility::Deserialize(WireFixture::Scramble(bomb, WireFixture::TestKeys),
                                                     WireFixture::TestKeys, 1 << 20);
    EXPECT_FALSE(read.ValueOr({}));
    EXPECT_EQ(read.Error(), "The message inflates to more than 1048576 bytes.");
    // A stream followed by other bytes is not one gzip stream.
    std::vector<std::uint8_t> trailing = WireFixture::Gzip({1, 2, 3});
    trailing.push_back(0);
    EXPECT_THROW(Utils::DecompressGzip(trailing), GzipError);
    // Empty input still gives a complete gzip stream, which inflates to nothing.
    EXPECT_EQ(Utils::DecompressGzip(Utils::CompressGzip(std::vector<std::uint8_t>{})).size(), 0u);
}

TEST_F(WireCodecTest, TheScrambleFollowsItsKeyStream) {
    // 100 bytes are more than the 72 of the key stream, so bytes 72 to 99 meet stream bytes 0 to
    // 27 again.
    std::vector<std::uint8_t> buffer(100);
    std::iota(buffer.begin(), buffer.end(), 0);
    const std::vector<std::uint8_t> original = buffer;
    const auto result = AesEncryptor::EncryptBytesCS(buffer, WireFixture::TestKeys.PassPhrase,
                                                     WireFixture::TestKeys.ScrambleKey);
    EXPECT_EQ(result.data(), buffer.data());  // in place, the same array
    const std::vector<std::uint8_t> stream = WireFixture::KeyStream(WireFixture::TestKeys);
    ASSERT_EQ(stream.size(), 72u);
    for (std::size_t j = 0; j < buffer.size(); ++j) ASSERT_EQ(buffer[j], original[j] ^ stream[j % 72]) << j;
    EXPECT_EQ(buffer[72], original[72] ^ stream[0]);
    AesEncryptor::DecryptBytesCS(buffer, WireFixture::TestKeys.PassPhrase, WireFixture::TestKeys.ScrambleKey);
    EXPECT_EQ(buffer, original);

    std::vector<std::uint8_t> key{1, 2, 3, 4, 5};
    const std::vector<std::uint8_t> key2{0xFF, 0x0F};
    AesEncryptor::GetKey(key, key2);
    // The shorter key2 repeats over key, which is changed in place: 01^FF = FE, 02^0F = 0D, 03^FF
    // = FC, 04^0F = 0B, 05^FF = FA.
    EXPECT_EQ(key, (std::vector<std::uint8_t>{0xFE, 0x0D, 0xFC, 0x0B, 0xFA}));
}

TEST_F(WireCodecTest, TheInstalledKeysServeTheShortForms) {
    // From here the calls without a key argument use these keys. Reading back with the keys given
    // outright shows that the short Serialize used the same ones.
    RpcMessageUtility::SetKeys(WireFixture::TestKeys);
    EXPECT_EQ(RpcMessage::EncryptionKey(), WireFixture::TestKeys.PassPhrase);
    const auto body = RpcMessageUtility::Serialize(ClientMessage());
    const auto read = RpcMessageUtility::Deserialize(body, WireFixture::TestKeys);
    ASSERT_TRUE(read.ValueOr({}));
    std::vector<std::uint8_t> bytes{9, 8, 7};
    AesEncryptor::EncryptBytesCS(bytes, RpcMessage::EncryptionKey());
    EXPECT_EQ(bytes, WireFixture::Scramble({9, 8, 7}, WireFixture::TestKeys));
    // The installed keys are static and outlast the test, so they are emptied to keep later tests
    // from leaning on them.
    RpcMessageUtility::SetKeys({});
}

}  // namespace
