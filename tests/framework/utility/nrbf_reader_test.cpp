/*
 * Checks that .NET binary object streams (NRBF) are read into C++ records, and that broken streams
 * come back as errors. Input comes from a reference file or is assembled byte by byte with a small
 * builder. It goes either through ReadNrbf, which yields a neutral tree of nodes, or through the
 * serializers, which fill the Wire records by way of the JsonType specializations. The fixture
 * collects logged errors, so a test can also tell whether the facade tried JSON before falling
 * back to the binary reader.
 */
#include "framework/utility/nrbf_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/utility/serializer.h"

using namespace Denovra::Utility;

// Records shaped like the wire messages, complete enough for the reference stream.
namespace Wire {

enum class Platform : std::int32_t { Editor = 0, Android = 1 };
enum class BoardKind : std::uint8_t { AllTime = 0, Daily = 1, FriendAllTime = 10 };

struct Argument {
    AnyValue RawArg;
    std::optional<std::string> TypeName;
};
struct Call {
    std::optional<std::string> ID, FunctionName;
    Array<Argument> Args;
    std::optional<std::string> CallbackFunctionName;
};
struct Response {
    std::optional<std::string> CallID;
    std::optional<Argument> Result;
};
// The string members are optional so that a null in the stream stays distinct from an empty text;
// the reference test expects AppleId to be absent.
struct Message {
    std::optional<std::string> AppleId, GoogleId, DeviceId, FacebookId, VkontakteId, BundleVersion;
    Platform DevicePlatform = Platform::Editor;
    std::optional<std::string> DeveloperKey;
    std::vector<Call> RpcCalls;
    std::vector<Response> RpcResponses;
    DateTime CurrentTimeUtc, CurrentLocalTime;
};
struct Row {
    std::optional<std::string> Name;
    std::int64_t Score = 0;
    std::int32_t Position = 0, RealPosition = 0;
    std::optional<std::string> PictureURL;
    std::int64_t Id = 0;
};

}  // namespace Wire

template <>
struct Denovra::Utility::JsonType<Wire::Argument> {
    using T = Wire::Argument;
    // Name and Module pair this record with the class and library names in the stream. The
    // struct's own C++ name plays no part in that, so renaming Wire::Argument is harmless while
    // changing these strings is not.
    static constexpr std::string_view Name = "Ostrane.Messages.RpcArgument";
    static constexpr std::string_view Module = "Ostrane";
    static constexpr auto Members =
        std::make_tuple(Field("RawArg", &T::RawArg), Field("TypeName", &T::TypeName));
};
template <>
struct Denovra::Utility::JsonType<Wire::Call> {
    using T = Wire::Call;
    static constexpr std::string_view Name = "Ostrane.Messages.RpcCall";
    static constexpr std::string_view Module = "Ostrane";
    static constexpr auto Members =
        std::make_tuple(Field("ID", &T::ID), Field("FunctionName", &T::FunctionName), Field("Args", &T::Args),
                        Field("CallbackFunctionName", &T::CallbackFunctionName));
};
template <>
struct Denovra::Utility::JsonType<Wire::Response> {
    using T = Wire::Response;
    // The plus sign is how .NET writes a nested type, here one declared inside RpcMessage.
    static constexpr std::string_view Name = "Ostrane.Messages.RpcMessage+RpcResponse";
    static constexpr std::string_view Module = "Ostrane";
    static constexpr bool IsValueType = true;
    static constexpr auto Members = std::make_tuple(Field("CallID", &T::CallID), Field("Result", &T::Result));
};
template <>
struct Denovra::Utility::JsonType<Wire::Message> {
    using T = Wire::Message;
    static constexpr std::string_view Name = "Ostrane.Messages.RpcMessage";
    static constexpr std::string_view Module = "Ostrane";
    static constexpr auto Members = std::make_tuple(
        Field("AppleId", &T::AppleId), Field("GoogleId", &T::GoogleId), Field("DeviceId", &T::DeviceId),
        Field("FacebookId", &T::FacebookId), Field("VkontakteId", &T::VkontakteId),
        Field("BundleVersion", &T::BundleVersion), Field("DevicePlatform", &T::DevicePlatform),
        Field("DeveloperKey", &T::DeveloperKey), Field("RpcCalls", &T::RpcCalls),
        Field("RpcResponses", &T::RpcResponses), Field("CurrentTimeUtc", &T::CurrentTimeUtc),
        Field("CurrentLocalTime", &T::CurrentLocalTime));
};
template <>
struct Denovra::Utility::JsonType<Wire::Row> {
    using T = Wire::Row;
    // The response payload arrives as an untyped value, so this name is what links its rows to
    // Wire::Row.
    static constexpr std::string_view Name = "Ostrane.LeaderboardPlayerData";
    static constexpr std::string_view Module = "Ostrane";
    static constexpr auto Members = std::make_tuple(
        Field("Name", &T::Name), Field("Score", &T::Score), Field("Position", &T::Position),
        Field("RealPosition", &T::RealPosition), Field("PictureURL", &T::PictureURL), Field("Id", &T::Id));
};

namespace {

// A file that cannot be opened raises no error here: the iterators meet at once and the result is
// an empty vector. The size check in the first reference test brings that to light.
std::vector<std::uint8_t> ReferenceStream() {
    std::ifstream file(std::string(MAIVOR_REFERENCE_DIR) + "/nrbf-rpcmessage.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Small streams written by hand from the format's description.
class StreamBuilder {
  public:
    // Object 1 is the root unless a test says otherwise, which is why most hand-built streams give
    // their outermost object the id 1.
    StreamBuilder() { Header(1); }
    StreamBuilder& Byte(std::uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    // Writes the lowest byte first. The cast to unsigned keeps the shift well defined for negative
    // numbers: -8 becomes F8 FF FF FF.
    StreamBuilder& Int(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // The length goes ahead of the text in groups of seven bits, lowest first, with the top bit
    // set while more groups follow. A length of 5 takes the single byte 05, and 20,000 takes A0 9C
    // 01. The length counts bytes, not characters.
    StreamBuilder& Text(const std::string& text) {
        std::size_t length = text.size();
        for (; length >= 0x80; length >>= 7) Byte(static_cast<std::uint8_t>(length | 0x80));
        Byte(static_cast<std::uint8_t>(length));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Clears what was written so far, so it has to come before any other record. A test that needs
    // another root calls it again to replace the constructor's header.
    StreamBuilder& Header(std::int32_t root) {
        bytes.clear();
        Byte(0).Int(root).Int(-1).Int(1).Int(0);
        return *this;
    }
    StreamBuilder& End() { return Byte(11); }
    std::vector<std::uint8_t> bytes;
};

class NrbfTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink is global and the lambda holds this fixture's address, so TearDown has to
        // remove it before the fixture is destroyed.
        JsonSerializer::SetErrorSink([this](std::string_view line) { errors.emplace_back(line); });
        // RawArg has no static type that could tell the reader what to build. Registering the row
        // and its array makes both known at run time, and the reference test then expects an
        // Array<Wire::Row> in the first response.
        JsonTypeRegistry::Register<Wire::Row>();
        JsonTypeRegistry::Register<Array<Wire::Row>>();
    }
    void TearDown() override { JsonSerializer::SetErrorSink(nullptr); }
    std::vector<std::string> errors;
};

TEST_F(NrbfTest, ReferenceMessageReadsOntoTheWireRecords) {
    const std::vector<std::uint8_t> stream = ReferenceStream();
    ASSERT_EQ(stream.size(), 2635u);
    const Base::Result<std::optional<Wire::Message>> read =
        Serializer::DeserializeBytes<Wire::Message>(stream);
    // ValueOr({}) turns a failed read into an empty optional, so this one check covers both an
    // error and a successful read without a message.
    ASSERT_TRUE(read.ValueOr({})) << read.Error();
    const Wire::Message& m = *read.Value();
    EXPECT_FALSE(m.AppleId);
    EXPECT_EQ(m.GoogleId, "g-42");
    EXPECT_EQ(m.DeviceId, "device-é中");
    EXPECT_EQ(m.BundleVersion, "1.4.0");
    EXPECT_EQ(m.DevicePlatform, Wire::Platform::Android);
    // AddTicks supplies the fraction of a second that the constructor arguments leave out. The
    // local time below is three hours ahead and has no fraction.
    EXPECT_TRUE(
        m.CurrentTimeUtc.IsIdentical(DateTime(2021, 3, 4, 5, 6, 7, DateTimeKind::Utc).AddTicks(1234567)));
    EXPECT_TRUE(m.CurrentLocalTime.IsIdentical(DateTime(2021, 3, 4, 8, 6, 7, DateTimeKind::Local)));

    ASSERT_EQ(m.RpcCalls.size(), 3u);
    EXPECT_EQ(m.RpcCalls[0].FunctionName, "SetMyScore");
    EXPECT_EQ(m.RpcCalls[0].ID, "11111111-2222-3333-4444-555555555555");
    ASSERT_EQ(m.RpcCalls[0].Args.size(), 2u);
    EXPECT_EQ(*m.RpcCalls[0].Args[0].RawArg.Get<std::int64_t>(), 1234);
    EXPECT_EQ(m.RpcCalls[0].Args[0].TypeName, "System.Int64");
    EXPECT_EQ(m.RpcCalls[0].Args[1].RawArg.AsInteger(), 0);
    EXPECT_EQ(m.RpcCalls[0].Args[1].TypeName, "System.Int32");
    const Wire::Call& slice = m.RpcCalls[1];
    EXPECT_EQ(slice.FunctionName, "GetLeaderboardSlice");
    ASSERT_EQ(slice.Args.size(), 5u);
    // No type named Ostrane.LeaderboardType is registered, so the enum value is checked as its
    // plain number.
    EXPECT_EQ(slice.Args[0].RawArg.AsInteger(), 10);
    EXPECT_EQ(slice.Args[0].TypeName, "Ostrane.LeaderboardType");
    ASSERT_TRUE(slice.Args[1].RawArg.Is<Array<std::string>>());
    EXPECT_EQ(*slice.Args[1].RawArg.Get<Array<std::string>>(), (Array<std::string>{"f1", "f2"}));
    EXPECT_EQ(slice.Args[4].RawArg.AsInteger(), 100);
    EXPECT_EQ(m.RpcCalls[2].FunctionName, "GetAdInterval");
    EXPECT_TRUE(m.RpcCalls[2].Args.empty());

    ASSERT_EQ(m.RpcResponses.size(), 3u);
    // Responses are tied to calls by id and not by position: the first response answers the second
    // call, and the third response answers the first call.
    EXPECT_EQ(m.RpcResponses[0].CallID, slice.ID);
    const Array<Wire::Row>* rows = m.RpcResponses[0].Result->RawArg.Get<Array<Wire::Row>>();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].Name, "Ann");
    // Too large for 32 bits, so a reader that narrowed the score would fail here.
    EXPECT_EQ((*rows)[0].Score, 9000000000);
    EXPECT_EQ((*rows)[0].PictureURL, "icon_3");
    EXPECT_EQ((*rows)[0].Id, 17);
    EXPECT_EQ((*rows)[1].RealPosition, 7);
    EXPECT_FALSE((*rows)[1].PictureURL);
    EXPECT_EQ((*rows)[1].Id, 123456);
    EXPECT_EQ(m.RpcResponses[1].Result->RawArg.AsInteger(), 3);
    EXPECT_EQ(m.RpcResponses[2].CallID, m.RpcCalls[0].ID);
    // The Result itself is present and only the value inside it is null.
    EXPECT_TRUE(m.RpcResponses[2].Result->RawArg.IsNull());

    // The JSON reading came first and logged why the bytes were no JSON text.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(NrbfTest, TheNeutralTreeKeepsNamesAsWritten) {
    const auto root = ReadNrbf(ReferenceStream());
    ASSERT_TRUE(root) << root.Error();
    EXPECT_EQ(root->ClassName, "Ostrane.Messages.RpcMessage");
    EXPECT_EQ(root->Library, "Ostrane, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    ASSERT_EQ(root->Members.size(), 12u);
    EXPECT_EQ(root->Members[8].first, "RpcCalls");
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    // The full name goes on with version details, which NrbfSimpleTypeName strips below.
    EXPECT_EQ(root->Members[8].second.ClassName.rfind(
                  "System.Collections.Generic.List`1[[Ostrane.Messages.RpcCall, Ostrane, Version", 0),
              0u);
    EXPECT_EQ(NrbfSimpleTypeName(root->Members[8].second.ClassName),
              "System.Collections.Generic.List`1[[Ostrane.Messages.RpcCall, Ostrane]]");
}

TEST_F(NrbfTest, DamagedStreamsGiveAnErrorNeverACrash) {
    const std::vector<std::uint8_t> stream = ReferenceStream();
    // Every proper prefix has to fail, from the empty stream up to the one that lacks just the
    // last byte.
    for (std::size_t length = 0; length < stream.size(); ++length) {
        const std::vector<std::uint8_t> cut(stream.begin(), stream.begin() + length);
        EXPECT_FALSE(ReadNrbf(cut)) << length;
    }
    for (std::size_t at = 0; at < stream.size(); ++at) {
        // Overwriting may produce the byte that was there already, or a different but valid
        // stream, so no particular result can be demanded.
        for (const std::uint8_t value : {0x00, 0x7F, 0xFF}) {
            std::vector<std::uint8_t> damaged = stream;
            damaged[at] = value;
            (void)ReadNrbf(damaged);  // any result, as long as it returns
        }
    }
    // Calls the binary serializer directly, so the error is the stream reader's own and no JSON
    // attempt comes first.
    const auto read = BinarySerializer().DeserializeBytes<Wire::Message>(
        std::vector<std::uint8_t>(stream.begin(), stream.begin() + 700));
    EXPECT_FALSE(read.ValueOr({}));
    EXPECT_EQ(read.Error().rfind("The binary object stream cannot be read: unexpected end of the stream", 0),
              0u);
}

TEST_F(NrbfTest, HandBuiltStreams) {
    // A primitive array of three Int32, and an object array with a run of nulls and a string.
    StreamBuilder ints;
    ints.Byte(15).Int(1).Int(3).Byte(8).Int(7).Int(-8).Int(9).End();
    const auto intArray = ReadNrbf(ints.bytes);
    ASSERT_TRUE(intArray) << intArray.Error();
    ASSERT_EQ(intArray->Items.size(), 3u);
    EXPECT_EQ(intArray->Items[1].Integer, -8);
    EXPECT_EQ(intArray->ClassName, "System.Int32");

    StreamBuilder objects;
    // The run of three nulls takes one record but fills items 0 to 2. The string then lands in
    // item 3, which completes the declared length of 4.
    objects.Byte(16).Int(1).Int(4).Byte(13).Byte(3).Byte(6).Int(2).Text("x").End();
    const auto objectArray = ReadNrbf(objects.bytes);
    ASSERT_TRUE(objectArray) << objectArray.Error();
    ASSERT_EQ(objectArray->Items.size(), 4u);
    EXPECT_EQ(objectArray->Items[2].Type, NrbfNode::Kind::Null);
    EXPECT_EQ(objectArray->Items[3].Text, "x");

    // A null run longer than its array, a class that contains itself, an unknown record.
    StreamBuilder overrun;
    overrun.Byte(16).Int(1).Int(2).Byte(13).Byte(3).End();
    EXPECT_FALSE(ReadNrbf(overrun.bytes));
    StreamBuilder cycle;
    // Object 1 has a single member, Next, and that member is a reference to object 1. The reader
    // has to notice the loop instead of following it forever.
    cycle.Byte(4).Int(1).Text("Node").Int(1).Text("Next").Byte(2).Byte(9).Int(1).End();
    const auto cyclic = ReadNrbf(cycle.bytes);
    EXPECT_FALSE(cyclic);
    EXPECT_NE(cyclic.Error().find("refers back to itself"), std::string::npos);
    StreamBuilder call;
    call.Byte(21).End();
    EXPECT_FALSE(ReadNrbf(call.bytes));
    StreamBuilder huge;
    // Declares 2,147,483,647 Int32 values, about 8 GiB, and supplies none. The length has to be
    // refused as more than the stream can hold.
    huge.Byte(15).Int(1).Int(0x7FFFFFFF).Byte(8).End();
    EXPECT_FALSE(ReadNrbf(huge.bytes));

    // A second object re-using the first one's layout; a stream whose root is a text.
    StreamBuilder reuse;
    // The root is the array with id 3. Its first item spells out class Pair with A = 5. The
    // second, object 2, names only object 1 as the source of its layout and then gives its value,
    // 6, so class and member names must be carried over.
    reuse.Header(3)
        .Byte(16)
        .Int(3)
        .Int(2)
        .Byte(4)
        .Int(1)
        .Text("Pair")
        .Int(1)
        .Text("A")
        .Byte(0)
        .Byte(8)
        .Int(5)
        .Byte(1)
        .Int(2)
        .Int(1)
        .Int(6)
        .End();
    const auto pairs = ReadNrbf(reuse.bytes);
    ASSERT_TRUE(pairs) << pairs.Error();
    ASSERT_EQ(pairs->Items.size(), 2u);
    EXPECT_EQ(pairs->Items[1].ClassName, "Pair");
    EXPECT_EQ(pairs->Items[1].Find("A")->Integer, 6);
    StreamBuilder text;
    text.Byte(6).Int(1).Text("hello").End();
    EXPECT_EQ(*Serializer::DeserializeBytes<std::string>(text.bytes).Value(), "hello");
}

// A message with its device id and two members no message has: a long text, and a reference to an
// array of long texts stored after the message (later: what that member refers to).
std::vector<std::uint8_t> PaddedMessageStream(std::int32_t later, bool writeArray = true) {
    StreamBuilder stream;
    stream.Byte(12).Int(2).Text("Ostrane");
    stream.Byte(5)
        .Int(1)
        .Text("Ostrane.Messages.RpcMessage")
        .Int(3)
        .Text("DeviceId")
        .Text("Junk")
        .Text("Later");
    stream.Byte(1).Byte(1).Byte(2).Int(2);  // String, String, Object; library 2
    stream.Byte(6).Int(3).Text("d1");
    stream.Byte(6).Int(4).Text(std::string(20'000, 'x'));
    stream.Byte(9).Int(later);
    if (writeArray) {
        stream.Byte(17).Int(5).Int(3);
        for (std::int32_t i = 0; i < 3; ++i) stream.Byte(6).Int(6 + i).Text(std::string(5'000, 'y'));
    }
    return stream.End().bytes;
}

TEST_F(NrbfTest, MembersTheTypeDoesNotHaveAreCheckedNotBuilt) {
    JsonReadStats stats;
    const auto read = BinarySerializer().DeserializeBytes<Wire::Message>(PaddedMessageStream(5), &stats);
    ASSERT_TRUE(read.ValueOr({})) << read.Error();
    EXPECT_EQ(read.Value()->DeviceId, "d1");
    EXPECT_EQ(stats.ValuesBuilt, 2u);  // the message and its device id
    // Just the two bytes of "d1" count. The 20,000 bytes of Junk and the 15,000 bytes behind Later
    // are passed over without being built as text.
    EXPECT_EQ(stats.TextBytesBuilt, 2u);

    // Damage behind a left-out member refuses the stream as the whole tree does.
    const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> damaged = {
        {PaddedMessageStream(9, false), "reference to missing object 9"},
        {PaddedMessageStream(1), "object 1 refers back to itself"},
    };
    for (const auto& [stream, why] : damaged) {
        const auto tree = ReadNrbf(stream);
        ASSERT_FALSE(tree);
        const std::string& whole = tree.Error();
        EXPECT_NE(whole.find(why), std::string::npos) << whole;
        const auto refused = BinarySerializer().DeserializeBytes<Wire::Message>(stream);
        EXPECT_FALSE(refused.ValueOr({}));
        // Both paths must agree on the reason, word for word, so skipping a member must not change
        // which error is reported.
        EXPECT_EQ(refused.Error(), "The binary object stream cannot be read: " + whole);
    }
}

TEST_F(NrbfTest, TheFacadeReadsJsonFirstAndTheBinaryStreamOnlyAsAFallback) {
    // Fewer than two bytes: the empty value, nothing read or logged.
    EXPECT_FALSE(Serializer::DeserializeBytes<Wire::Message>(std::vector<std::uint8_t>{}).ValueOr({}));
    // An int has no null state, so its empty value is 0, whereas the message above comes back as
    // no value at all.
    EXPECT_EQ(*Serializer::DeserializeBytes<int>(std::vector<std::uint8_t>{'{'}).ValueOr({}), 0);
    EXPECT_TRUE(errors.empty());

    Wire::Message m;
    m.DeviceId = "d";
    const auto json = Serializer::DeserializeBytes<Wire::Message>(Serializer::SerializeToBytes(m));
    ASSERT_TRUE(json.ValueOr({}));
    EXPECT_EQ(json.Value()->DeviceId, "d");

    // Bytes that are neither: the JSON reading's result (none, logged), no binary attempt.
    const auto garbage = Serializer::DeserializeBytes<Wire::Message>(std::vector<std::uint8_t>{1, 2, 3, 4});
    EXPECT_FALSE(garbage.ValueOr({}));
    // Unreadable bytes count as a successful read of nothing. Callers that check only Ok() cannot
    // tell this from a real value and have to test the optional too.
    EXPECT_TRUE(garbage.Ok());
    // A binary stream holding another type: an invalid cast for the caller.
    const auto wrong = Serializer::DeserializeBytes<Wire::Call>(ReferenceStream());
    EXPECT_FALSE(wrong.ValueOr({}));
    EXPECT_NE(wrong.Error().find("Invalid cast"), std::string::npos);
}

}  // namespace
