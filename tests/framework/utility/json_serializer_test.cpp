/*
 * Drives the JSON serializer through writing, reading back and faulty input, with small records
 * described by JsonType specializations. A description gives the type's written name and, for
 * records, the members in the order they are written. Reading works from the requested type; a
 * universal value takes its type from "$type", and only if that type can be resolved. Faults go to
 * an error sink that the fixture fills into a list, so a test checks both the value it got and the
 * number of faults. The fixture also installs a local offset of three hours, on which the expected
 * local times depend.
 */
#include "framework/utility/json_serializer.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/utility/local_time_zone.h"

using namespace Denovra::Utility;

// Small records shaped like the wire messages and the stored statistics.
namespace Sample {

enum class Platform : std::int32_t { Editor = 0, Android = 1 };
// The gap before 10 shows that the number is written, not the position in the list.
enum class BoardKind : std::uint8_t { AllTime = 0, Daily = 1, FriendAllTime = 10 };

struct Argument {
    // Holds a value of any type. Simple values are written bare, so their exact type is told only
    // by the name beside them.
    AnyValue RawArg;
    std::optional<std::string> TypeName;
};

struct Call {
    // An empty optional is written as null, which keeps it apart from an empty text.
    std::optional<std::string> ID;
    std::optional<std::string> FunctionName;
    Array<Argument> Args;
    std::optional<std::string> CallbackFunctionName;
};

struct Response {
    std::optional<std::string> CallID;
    std::optional<Argument> Result;
};

struct Message {
    std::optional<std::string> DeviceId;
    Platform DevicePlatform = Platform::Editor;
    // A vector is written under the name of a generic list and an Array under the name of an
    // array, so swapping one for the other changes the text.
    std::vector<Call> RpcCalls;
    std::vector<Response> RpcResponses;
    DateTime CurrentTimeUtc;
    DateTime CurrentLocalTime;
};

struct Row {
    std::optional<std::string> Name;
    std::int64_t Score = 0;
    std::int32_t Position = 0;
    std::optional<std::string> PictureURL;
};

struct Round {
    std::int64_t Score = 0;
    bool Quick = false;
    std::string RuleKey;
    DateTime EndTimeUtc;
};

struct Game {
    Array<Round> RoundInfos;
    std::int32_t GameIndex = 0;
    std::string LooseReasonKey;
};

// One public field, one private field and a property; only the public field is written.
class Status {
  public:
    int Shown = 0;
    int Hidden = 0;  // public but kept out of the written text
    int Count() const { return _count; }
    void SetLevel(int level) { _level = level; }
    int Level() const { return _level; }

  private:
    // The description takes the address of the private _count, which only a friend may do.
    friend struct Denovra::Utility::JsonType<Status>;
    int _count = 0;
    int _level = 0;
};

struct Feedback {
    std::int32_t Id = 0;
};
// The base has no description of its own; its field is listed with the derived type's.
struct FeedbackMessage : Feedback {
    std::string Text;
};

}  // namespace Sample

// The specializations must stand before the first use of the types they describe, as C++ demands.
template <>
struct Denovra::Utility::JsonType<Sample::FeedbackMessage> {
    using T = Sample::FeedbackMessage;
    static constexpr std::string_view Name = "Denovra.Utility.FeedbackCollector+FeedbackMessage";
    static constexpr std::string_view Module = "Maivor";
    // &T::Id is a pointer to a member of the base, Feedback, so Field has to accept a pointer
    // whose class is not the described type itself.
    static constexpr auto Members = std::make_tuple(Field("Id", &T::Id), Field("Text", &T::Text));
};

// An enum needs no member list. It is written as a number, and the name serves for asking a value
// for its type.
template <>
struct Denovra::Utility::JsonType<Sample::BoardKind> {
    static constexpr std::string_view Name = "Ostrane.LeaderboardType";
    static constexpr std::string_view Module = "Ostrane";
};
template <>
struct Denovra::Utility::JsonType<Sample::Argument> {
    using T = Sample::Argument;
    static constexpr std::string_view Name = "Ostrane.Messages.RpcArgument";
    static constexpr std::string_view Module = "Ostrane";
    static constexpr auto Members =
        std::make_tuple(Field("RawArg", &T::RawArg), Field("TypeName", &T::TypeName));
};
template <>
struct Denovra::Utility::JsonType<Sample::Call> {
    using T = Sample::Call;
    static constexpr std::string_view Name = "Ostrane.Messages.RpcCall";
    static constexpr std::string_view Module = "Ostrane";
    static constexpr auto Members =
        std::make_tuple(Field("ID", &T::ID), Field("FunctionName", &T::FunctionName), Field("Args", &T::Args),
                        Field("CallbackFunctionName", &T::CallbackFunctionName));
};
template <>
struct Denovra::Utility::JsonType<Sample::Response> {
    using T = Sample::Response;
    static constexpr std::string_view Name = "Ostrane.Messages.RpcMessage+RpcResponse";
    static constexpr std::string_view Module = "Ostrane";
    // Makes null a fault for this type. For a type without the mark, null simply means that there
    // is no record.
    static constexpr bool IsValueType = true;
    static constexpr auto Members = std::make_tuple(Field("CallID", &T::CallID), Field("Result", &T::Result));
};
template <>
struct Denovra::Utility::JsonType<Sample::Message> {
    using T = Sample::Message;
    static constexpr std::string_view Name = "Ostrane.Messages.RpcMessage";
    static constexpr std::string_view Module = "Ostrane";
    // The order here is the order in the written text. Reading goes by name.
    static constexpr auto Members = std::make_tuple(
        Field("DeviceId", &T::DeviceId), Field("DevicePlatform", &T::DevicePlatform),
        Field("RpcCalls", &T::RpcCalls), Field("RpcResponses", &T::RpcResponses),
        Field("CurrentTimeUtc", &T::CurrentTimeUtc), Field("CurrentLocalTime", &T::CurrentLocalTime));
};
template <>
struct Denovra::Utility::JsonType<Sample::Row> {
    using T = Sample::Row;
    static constexpr std::string_view Name = "Ostrane.LeaderboardPlayerData";
    static constexpr std::string_view Module = "Ostrane";
    static constexpr auto Members =
        std::make_tuple(Field("Name", &T::Name), Field("Score", &T::Score), Field("Position", &T::Position),
                        Field("PictureURL", &T::PictureURL));
};
template <>
struct Denovra::Utility::JsonType<Sample::Round> {
    using T = Sample::Round;
    static constexpr std::string_view Name = "Maivor.Core.GameStatistics+RoundInfo";
    static constexpr std::string_view Module = "Maivor";
    static constexpr auto Members =
        std::make_tuple(Field("Score", &T::Score), Field("Quick", &T::Quick), Field("RuleKey", &T::RuleKey),
                        Field("EndTimeUtc", &T::EndTimeUtc));
};
template <>
struct Denovra::Utility::JsonType<Sample::Game> {
    using T = Sample::Game;
    static constexpr std::string_view Name = "Maivor.Core.GameStatistics+GameInfo";
    static constexpr std::string_view Module = "Maivor";
    static constexpr auto Members =
        std::make_tuple(Field("RoundInfos", &T::RoundInfos), Field("GameIndex", &T::GameIndex),
                        Field("LooseReasonKey", &T::LooseReasonKey));
};
template <>
struct Denovra::Utility::JsonType<Sample::Status> {
    using T = Sample::Status;
    static constexpr std::string_view Name = "Denovra.Utility.Status";
    static constexpr std::string_view Module = "Maivor";
    // Members listed with ReadOnlyField or Setter are taken from a text but never written. A
    // Setter hands the value over to a method, so no field address is needed.
    static constexpr auto Members =
        std::make_tuple(Field("Shown", &T::Shown), ReadOnlyField("Hidden", &T::Hidden),
                        ReadOnlyField("_count", &T::_count), Setter("Level", &T::SetLevel));
};

namespace {

using namespace Sample;

// Collects the reported faults for each test and puts the process-wide sink and offset in place
// around it.
class JsonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The function captures this, so it must be gone before the fixture is destroyed; TearDown
        // sees to that.
        JsonSerializer::SetErrorSink([this](std::string_view line) { errors.emplace_back(line); });
        LocalTimeZone::Install([](DateTime) { return TimeSpan(3, 0, 0); });
        // Only these two are registered here. Round is left out on purpose of a later test, which
        // expects its name not to resolve in a universal value.
        JsonTypeRegistry::Register<Row>();
        JsonTypeRegistry::Register<Array<Row>>();
    }
    // Sink and offset outlive the fixture object unless they are removed here. The registered
    // types are not taken back.
    void TearDown() override {
        JsonSerializer::SetErrorSink(nullptr);
        LocalTimeZone::Install(nullptr);
    }
    // Every line must carry the hook's prefix.
    void ExpectErrors(std::size_t count) {
        EXPECT_EQ(errors.size(), count);
        for (const std::string& line : errors)
            EXPECT_EQ(line.rfind("Json error in RpcMessageUtility: ", 0), 0u) << line;
        // Emptied after each check, so the next count covers only the faults since this one.
        errors.clear();
    }
    // Builds the same message on each call, so a test can compare what it read with a fresh copy.
    // It mixes a non-ASCII name, both kinds of time, calls with and without arguments, and lists
    // with and without elements.
    static Message SampleMessage() {
        Message m;
        m.DeviceId = "device-é中";
        m.DevicePlatform = Platform::Android;
        Call score{"11111111", "SetMyScore", {}, std::nullopt};
        score.Args.push_back({AnyValue::From(std::int64_t{1234}), "System.Int64"});
        score.Args.push_back({AnyValue::From(BoardKind::FriendAllTime), "Ostrane.LeaderboardType"});
        score.Args.push_back({AnyValue::From(Array<std::string>{"f1", "f2"}), "System.String[]"});
        // An argument without value or type name, which has to come back as two nulls.
        score.Args.push_back({});
        m.RpcCalls.push_back(score);
        m.RpcCalls.push_back({"22222222", "GetAdInterval", {}, std::nullopt});
        // The extra ticks fill seven fraction digits, so a loss of precision would show.
        m.CurrentTimeUtc = DateTime(2021, 3, 4, 5, 6, 7, DateTimeKind::Utc).AddTicks(1234567);
        m.CurrentLocalTime = DateTime(2021, 3, 4, 8, 6, 7, DateTimeKind::Local);
        return m;
    }
    JsonSerializer& json = JsonSerializer::Instance();
    std::vector<std::string> errors;
};

TEST_F(JsonTest, MessageWritesTypeNamesMembersInOrderAndBareArgumentValues) {
    const std::vector<std::uint8_t> bytes = json.SerializeToBytes(SampleMessage());
    const std::string compact = Utf16LeToUtf8(bytes);
    // Records carry "$type", and lists are wrapped in an object with "$type" and "$values". The
    // universal values 1234 and 10 stand bare, while the string array keeps its wrapper. The local
    // time ends in +03:00 because of the installed offset.
    EXPECT_EQ(
        compact,
        R"({"$type":"Ostrane.Messages.RpcMessage, Ostrane","DeviceId":"device-é中","DevicePlatform":1,)"
        R"("RpcCalls":{"$type":"System.Collections.Generic.List`1[[Ostrane.Messages.RpcCall, Ostrane]], mscorlib",)"
        R"("$values":[{"$type":"Ostrane.Messages.RpcCall, Ostrane","ID":"11111111","FunctionName":"SetMyScore",)"
        R"("Args":{"$type":"Ostrane.Messages.RpcArgument[], Ostrane","$values":[)"
        R"({"$type":"Ostrane.Messages.RpcArgument, Ostrane","RawArg":1234,"TypeName":"System.Int64"},)"
        R"({"$type":"Ostrane.Messages.RpcArgument, Ostrane","RawArg":10,"TypeName":"Ostrane.LeaderboardType"},)"
        R"({"$type":"Ostrane.Messages.RpcArgument, Ostrane","RawArg":{"$type":"System.String[], mscorlib",)"
        R"("$values":["f1","f2"]},"TypeName":"System.String[]"},)"
        R"({"$type":"Ostrane.Messages.RpcArgument, Ostrane","RawArg":null,"TypeName":null}]},)"
        R"("CallbackFunctionName":null},)"
        R"({"$type":"Ostrane.Messages.RpcCall, Ostrane","ID":"22222222","FunctionName":"GetAdInterval",)"
        R"("Args":{"$type":"Ostrane.Messages.RpcArgument[], Ostrane","$values":[]},"CallbackFunctionName":null}]},)"
        R"("RpcResponses":{"$type":"System.Collections.Generic.List`1[[Ostrane.Messages.RpcMessage+RpcResponse, )"
        R"(Ostrane]], mscorlib","$values":[]},"CurrentTimeUtc":"2021-03-04T05:06:07.1234567Z",)"
        R"("CurrentLocalTime":"2021-03-04T08:06:07.0000000+03:00"})");

    // The byte form: two bytes per code unit, ASCII with a zero high byte, no byte-order mark.
    ASSERT_EQ(bytes.size() % 2, 0u);
    // The low byte comes first.
    EXPECT_EQ(bytes[0], '{');
    EXPECT_EQ(bytes[1], 0);

    const Base::Result<std::optional<Message>> read = json.DeserializeBytes<Message>(bytes);
    // ValueOr({}) gives an empty optional after a failure, so this one check covers both a failed
    // read and a missing record.
    ASSERT_TRUE(read.ValueOr({}));
    const Message& m = *read.Value();
    EXPECT_EQ(m.DeviceId, "device-é中");
    EXPECT_EQ(m.DevicePlatform, Platform::Android);
    ASSERT_EQ(m.RpcCalls.size(), 2u);
    const Array<Argument>& args = m.RpcCalls[0].Args;
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(*args[0].RawArg.Get<std::int64_t>(), 1234);
    // The bare 10 comes back as an integer, not as a BoardKind, because nothing in the value
    // itself names the enum.
    EXPECT_EQ(args[1].RawArg.AsInteger(), 10);
    // Here the type is known again, since the wrapper's "$type" names it.
    ASSERT_TRUE(args[2].RawArg.Is<Array<std::string>>());
    EXPECT_EQ(*args[2].RawArg.Get<Array<std::string>>(), (Array<std::string>{"f1", "f2"}));
    EXPECT_TRUE(args[3].RawArg.IsNull());
    EXPECT_FALSE(args[3].TypeName);
    EXPECT_TRUE(m.RpcCalls[1].Args.empty());
    // Plain comparison looks at ticks only; IsIdentical also catches a lost kind.
    EXPECT_TRUE(m.CurrentTimeUtc.IsIdentical(SampleMessage().CurrentTimeUtc));
    EXPECT_TRUE(m.CurrentLocalTime.IsIdentical(SampleMessage().CurrentLocalTime));
    ExpectErrors(0);
}

TEST_F(JsonTest, IndentedTextOfStoredRecordsReadsBackEqual) {
    Game game;
    game.GameIndex = 3;
    game.LooseReasonKey = "lose_time";
    game.RoundInfos.push_back({120, true, "rule_a", DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind::Utc)});
    // SerializeText indents by two spaces, while the byte form is compact. Both hold the same
    // members and type names.
    const std::string text = json.SerializeText(std::vector<Game>{game});
    EXPECT_EQ(text, R"({
  "$type": "System.Collections.Generic.List`1[[Maivor.Core.GameStatistics+GameInfo, Maivor]], mscorlib",
  "$values": [
    {
      "$type": "Maivor.Core.GameStatistics+GameInfo, Maivor",
      "RoundInfos": {
        "$type": "Maivor.Core.GameStatistics+RoundInfo[], Maivor",
        "$values": [
          {
            "$type": "Maivor.Core.GameStatistics+RoundInfo, Maivor",
            "Score": 120,
            "Quick": true,
            "RuleKey": "rule_a",
            "EndTimeUtc": "2020-01-02T03:04:05.0000000Z"
          }
        ]
      },
      "GameIndex": 3,
      "LooseReasonKey": "lose_time"
    }
  ]
})");
    const auto read = json.DeserializeText<std::vector<Game>>(text);
    ASSERT_TRUE(read.ValueOr({}));
    ASSERT_EQ(read.Value()->size(), 1u);
    const Game& back = read.Value()->front();
    EXPECT_EQ(back.GameIndex, 3);
    EXPECT_EQ(back.LooseReasonKey, "lose_time");
    ASSERT_EQ(back.RoundInfos.size(), 1u);
    EXPECT_EQ(back.RoundInfos[0].Score, 120);
    EXPECT_TRUE(back.RoundInfos[0].Quick);
    EXPECT_TRUE(back.RoundInfos[0].EndTimeUtc.IsIdentical(game.RoundInfos[0].EndTimeUtc));
    ExpectErrors(0);
}

TEST_F(JsonTest, OnlyPublicFieldsAreWrittenButListedHiddenMembersAreRead) {
    Status status;
    status.Shown = 1;
    status.Hidden = 2;
    // Neither Hidden, which is public and set to 2, nor the private members appear.
    EXPECT_EQ(Utf16LeToUtf8(json.SerializeToBytes(status)),
              R"({"$type":"Denovra.Utility.Status, Maivor","Shown":1})");
    // The members stand in another order than in the description, and one is unknown. Its nested
    // value has to be passed over without a fault and without disturbing the members after it.
    const auto read = json.DeserializeText<Status>(
        R"({"$type":"Denovra.Utility.Status, Maivor","Unknown":[1,{"a":2}],"_count":7,"Hidden":4,"Level":9})");
    ASSERT_TRUE(read.ValueOr({}));
    EXPECT_EQ(read.Value()->Shown, 0);  // absent from the text: the constructor's value
    EXPECT_EQ(read.Value()->Hidden, 4);
    EXPECT_EQ(read.Value()->Count(), 7);
    // The 9 arrived through SetLevel.
    EXPECT_EQ(read.Value()->Level(), 9);
    ExpectErrors(0);
}

TEST_F(JsonTest, InheritedFieldsAreListedLikeOwnOnes) {
    FeedbackMessage message;
    message.Id = 4;
    message.Text = "hi";
    const std::string text = Utf16LeToUtf8(json.SerializeToBytes(message));
    // Id comes first because the description lists it first.
    EXPECT_EQ(text,
              R"({"$type":"Denovra.Utility.FeedbackCollector+FeedbackMessage, Maivor","Id":4,"Text":"hi"})");
    const auto read = json.DeserializeText<FeedbackMessage>(text);
    ASSERT_TRUE(read.ValueOr({}));
    EXPECT_EQ(read.Value()->Id, 4);
    EXPECT_EQ(read.Value()->Text, "hi");
}

TEST_F(JsonTest, DatesTimeSpansAndPlainValues) {
    const DateTime utc(2020, 1, 2, 3, 4, 5, DateTimeKind::Utc);
    // A value that is not a record is written without any "$type".
    EXPECT_EQ(json.SerializeText(utc), "\"2020-01-02T03:04:05.0000000Z\"");
    EXPECT_TRUE(json.DeserializeText<DateTime>("\"2020-01-02T03:04:05.0000000Z\"").Value()->IsIdentical(utc));
    // The number counts milliseconds from the start of 1970 in UTC, so the result has the UTC
    // kind.
    const auto constructed = json.DeserializeText<DateTime>("new Date(1500000000000)");
    ASSERT_TRUE(constructed.ValueOr({}));
    EXPECT_TRUE(constructed.Value()->IsIdentical(DateTime(2017, 7, 14, 2, 40, 0, DateTimeKind::Utc)));
    // Blanks inside the parentheses are allowed, and a record may lack "$type" when its type was
    // asked for.
    const auto inRecord =
        json.DeserializeText<Round>(R"({"EndTimeUtc": new Date( 1500000000000 ), "Score": 5})");
    ASSERT_TRUE(inRecord.ValueOr({}));
    EXPECT_EQ(inRecord.Value()->EndTimeUtc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(inRecord.Value()->Score, 5);
    // An offset gives local time, none gives an unspecified one.
    const DateTime local = *json.DeserializeText<DateTime>("\"2021-03-04T05:06:07+01:00\"").ValueOr({});
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // 05:06 at +01:00 is 04:06 UTC, and the installed three hours make it 07:06.
    EXPECT_EQ(local.Hour(), 7);
    EXPECT_EQ(json.DeserializeText<DateTime>("\"2021-03-04T05:06:07.5\"").Value()->Kind(),
              DateTimeKind::Unspecified);

    // The texts already have the form the writer uses, so they must come back character for
    // character.
    for (const std::string text : {"00:01:05", "1.02:03:04.5000000", "-00:00:01.5000000"}) {
        const auto span = json.DeserializeText<TimeSpan>("\"" + text + "\"");
        ASSERT_TRUE(span.ValueOr({})) << text;
        EXPECT_EQ(json.SerializeText(*span.Value()), "\"" + text + "\"");
    }
    // Quote, backslash and line break have short escapes; other control characters take the
    // four-digit form.
    EXPECT_EQ(json.SerializeText(std::string("a\"b\\\n\x01")), R"("a\"b\\\n\u0001")");
    // The two escapes are the halves of one character and must be joined before they become UTF-8.
    EXPECT_EQ(*json.DeserializeText<std::string>(R"("\u00e9\ud83d\ude00")").Value(), "é😀");
    // The ".0" keeps a floating value apart from an integer in the text.
    EXPECT_EQ(json.SerializeText(2.0), "2.0");
    // The float is written with its own shortest digits, not with those of the nearest double,
    // 0.10000000149.
    EXPECT_EQ(json.SerializeText(0.1f), "0.1");
    EXPECT_EQ(json.SerializeText(true), "true");
    EXPECT_EQ(*json.DeserializeText<int>("5").Value(), 5);
    // The keys become member names, so the numbers are written as text and have to be parsed again
    // when read.
    std::map<std::int32_t, Array<std::string>> map{{1, {"a"}}, {10, {}}};
    const std::string mapText = Utf16LeToUtf8(json.SerializeToBytes(map));
    EXPECT_EQ(
        mapText,
        R"({"$type":"System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[System.String[], mscorlib]], )"
        R"(mscorlib","1":{"$type":"System.String[], mscorlib","$values":["a"]},)"
        R"("10":{"$type":"System.String[], mscorlib","$values":[]}})");
    EXPECT_EQ(*json.DeserializeText<decltype(map)>(mapText).Value(), map);
    ExpectErrors(0);
}

// Each broken byte gives its own replacement character. The literal is split before the b because
// C++ would otherwise take that letter as one more hex digit of the escape.
TEST_F(JsonTest, MalformedTextIsRepairedNotDropped) {
    // Broken UTF-8 in, U+FFFD out; a lone surrogate or an odd byte in the byte form likewise.
    EXPECT_EQ(json.SerializeText(std::string("a\xFF\xC3"
                                             "b")),
              "\"a\uFFFD\uFFFDb\"");
    EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le("中😀")), "中😀");
    // Runs of ASCII between other characters, in both directions.
    EXPECT_EQ(Utf8ToUtf16Le("ab中c😀d\xFF"),
              (std::vector<std::uint8_t>{'a', 0, 'b', 0, 0x2D, 0x4E, 'c', 0, 0x3D, 0xD8, 0x00, 0xDE, 'd', 0,
                                         0xFD, 0xFF}));
    EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le("ab中c😀d")), "ab中c😀d");
    // The bytes 00 D8 form a high surrogate with no partner after it, and the last byte has no
    // second half. Each becomes one replacement character.
    EXPECT_EQ(Utf16LeToUtf8(std::vector<std::uint8_t>{'a', 0, 0x00, 0xD8, 'b', 0, 'c'}), "a\uFFFDb\uFFFD");
    // A surrogate written as an escape is treated the same way, and the x after it survives.
    EXPECT_EQ(*json.DeserializeText<std::string>(R"("\ud800x")").Value(), "\uFFFDx");
    ExpectErrors(0);
}

TEST_F(JsonTest, UniversalValuesResolveOnlyRegisteredTypes) {
    const auto read = json.DeserializeText<Array<Argument>>(R"([
        {"RawArg": {"$type": "Ostrane.LeaderboardPlayerData[], Ostrane", "$values": [
            {"$type": "Ostrane.LeaderboardPlayerData, Ostrane", "Name": "Ann", "Score": 9000000000, "Position": 1,
             "PictureURL": null}]}, "TypeName": "Ostrane.LeaderboardPlayerData[]"},
        {"RawArg": {"$type": "System.Diagnostics.Process, System", "StartInfo": {}}, "TypeName": "x"},
        {"RawArg": {"$type": "Maivor.Core.GameStatistics+RoundInfo, Maivor", "Score": 1}, "TypeName": "y"},
        {"RawArg": "2020-01-02T03:04:05Z", "TypeName": "System.String"},
        {"RawArg": 2.5, "TypeName": "System.Double"}
    ])");
    ASSERT_TRUE(read.ValueOr({}));
    const Array<Argument>& args = *read.Value();
    ASSERT_EQ(args.size(), 5u);
    // The array has a type of its own for this purpose, which is why the fixture registers
    // Array<Row> beside Row.
    const Array<Row>* rows = args[0].RawArg.Get<Array<Row>>();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 1u);
    // 9,000,000,000 does not fit into 32 bits, so the score must be read as a 64-bit number.
    EXPECT_EQ((*rows)[0].Score, 9000000000);
    EXPECT_FALSE((*rows)[0].PictureURL);
    // Names outside the registered set give no value, and their argument keeps its other members.
    EXPECT_TRUE(args[1].RawArg.IsNull());
    EXPECT_EQ(args[1].TypeName, "x");
    // Round has a description, but that alone is not enough: a type must be registered before a
    // text can ask for it.
    EXPECT_TRUE(args[2].RawArg.IsNull());
    // A text that looks like a date stays a text here, since no date was requested.
    EXPECT_EQ(*args[3].RawArg.Get<std::string>(), "2020-01-02T03:04:05Z");
    EXPECT_EQ(args[4].RawArg.AsNumber(), 2.5);
    EXPECT_EQ(args[0].RawArg.FullTypeName(), "Ostrane.LeaderboardPlayerData[]");
    EXPECT_EQ(AnyValue::From(BoardKind::Daily).FullTypeName(), "Ostrane.LeaderboardType");
    // TypeName adds the module after a comma; FullTypeName leaves it out.
    EXPECT_EQ(AnyValue::From(std::int32_t{1}).TypeName(), "System.Int32, mscorlib");
    // A literal is stored as a std::string, so it has to be asked for as one.
    EXPECT_EQ(*AnyValue::From("text").Get<std::string>(), "text");
    ASSERT_EQ(errors.size(), 2u);
    // The path starts with the index, because the outermost value is an array.
    EXPECT_EQ(errors[0],
              "Json error in RpcMessageUtility: Type specified in JSON 'System.Diagnostics.Process, System' "
              "was not "
              "resolved. Path '[1].RawArg', line 5, position 30.");
    // Both messages were read above, so this mainly checks their prefix and empties the list.
    ExpectErrors(2);
}

TEST_F(JsonTest, FaultsAreLoggedAndHandled) {
    // A text that is not JSON: no record, and an error for a by-value type.
    const auto record = json.DeserializeText<Message>("this is not json");
    EXPECT_FALSE(record.ValueOr({}));
    // For a record type the fault is logged and the result is still Ok, only without a record.
    // Callers therefore have to test the optional as well.
    EXPECT_TRUE(record.Ok());
    ExpectErrors(1);
    const auto number = json.DeserializeText<int>("this is not json");
    EXPECT_FALSE(number.ValueOr({}));
    // A number has no way to say "none", so the same text makes the result itself an error.
    EXPECT_FALSE(number.Ok());
    ExpectErrors(1);
    EXPECT_FALSE(json.DeserializeText<TimeSpan>("\"soon\"").Ok());
    ExpectErrors(1);
    // Response is marked as a value type, so null is refused here, unlike for Message below.
    EXPECT_FALSE(json.DeserializeText<Response>("null").Ok());
    ExpectErrors(1);
    // Null for a reference type is simply none.
    EXPECT_FALSE(json.DeserializeText<Message>("null").ValueOr({}));
    ExpectErrors(0);

    // A "$type" that does not fit the requested type.
    EXPECT_FALSE(
        json.DeserializeText<Message>(R"({"$type":"Ostrane.Messages.RpcCall, Ostrane"})").ValueOr({}));
    // RpcCall has a description too, but it is not the type that was asked for.
    ExpectErrors(1);
    EXPECT_FALSE(
        json.DeserializeText<std::vector<Call>>(R"({"$type":"System.String[], mscorlib","$values":[]})")
            .ValueOr({}));
    ExpectErrors(1);

    // Faulty members keep their defaults; the rest is read; a faulty element is left out.
    const auto partial = json.DeserializeText<Message>(R"({
        "DeviceId": "d",
        "DevicePlatform": "Android",
        "RpcCalls": [{"ID": "a"}, {"$type": "Ostrane.Messages.RpcArgument, Ostrane"}, 5, {"ID": "b", "Args": 3}],
        "RpcResponses": {"$values": [{"CallID": "a", "Result": {"RawArg": 3, "TypeName": "System.Int32"}}]},
        "CurrentTimeUtc": "yesterday",
        "CurrentLocalTime": new Date(1e300)
    })");
    ASSERT_TRUE(partial.ValueOr({}));
    const Message& m = *partial.Value();
    EXPECT_EQ(m.DeviceId, "d");
    // An enum is read from its number only, so the name "Android" is a fault and the default
    // stays.
    EXPECT_EQ(m.DevicePlatform, Platform::Editor);
    // The elements "a" and "b" remain. The argument record and the 5 are left out, while "b" is
    // kept although its Args are faulty.
    ASSERT_EQ(m.RpcCalls.size(), 2u);
    EXPECT_EQ(m.RpcCalls[1].ID, "b");
    ASSERT_EQ(m.RpcResponses.size(), 1u);
    EXPECT_EQ(m.RpcResponses[0].Result->RawArg.AsInteger(), 3);
    EXPECT_EQ(m.CurrentTimeUtc, DateTime());
    EXPECT_EQ(m.CurrentLocalTime, DateTime());
    // One fault each for the platform, the wrong record, the 5, the Args, the text "yesterday" and
    // the date beyond the range.
    ExpectErrors(6);

    // Out-of-range numbers, truncated text, trailing text, deep nesting.
    EXPECT_FALSE(json.DeserializeText<std::int32_t>("2147483648").Ok());
    EXPECT_FALSE(json.DeserializeText<std::uint8_t>("-1").Ok());
    EXPECT_FALSE(json.DeserializeText<Message>(R"({"DeviceId": "d")").ValueOr({}));
    EXPECT_FALSE(json.DeserializeText<Message>(R"({} {})").ValueOr({}));
    // With 100,000 open brackets, a reader that calls itself for each level could run out of
    // stack, so the depth has to be bounded.
    EXPECT_FALSE(json.DeserializeText<std::vector<AnyValue>>(std::string(100000, '[')).ValueOr({}));
    ExpectErrors(5);
}

// A message padded with members its types do not have, in every place they can stand: beside the
// message's own, inside a call, beside an argument, inside a universal value before its "$type".
std::string PaddedMessage(const std::string& pad) {
    // The padding goes into six places, each time directly before another member. It must
    // therefore be empty or end with a comma.
    return R"({"$type":"Ostrane.Messages.RpcMessage, Ostrane",)" + pad +
           R"("DeviceId":"d1","RpcCalls":[{"ID":"a",)" + pad +
           R"("FunctionName":"SetMyScore","Args":{"$type":"Ostrane.Messages.RpcArgument[], Ostrane",)" + pad +
           R"("$values":[{"RawArg":5,)" + pad + R"("TypeName":"System.Int64"},{"RawArg":{)" + pad +
           R"("$type":"System.String[], mscorlib","$values":["f1","f2"]},"TypeName":"System.String[]"}]}}],)" +
           pad + R"("DevicePlatform":1,"CurrentTimeUtc":new Date(1500000000000)})";
}

TEST_F(JsonTest, MembersTheTypeDoesNotHaveAreReadThroughNotBuilt) {
    std::string deep;
    // Fifty levels are still accepted, so this part tests passing over nested values and not the
    // bound on depth.
    for (int i = 0; i < 50; ++i) deep += "[";
    deep += R"(1,{"a":"b"},"c")";
    for (int i = 0; i < 50; ++i) deep += "]";
    std::string wide = "[";
    // The first element is a text with an escape; the other 4,999 hold about five values each. One
    // copy has some 25,000 values and the six copies some 150,000.
    for (int i = 0; i < 5000; ++i) wide += i == 0 ? "\"w\\n\"" : ",{\"k\":[true,null,1.5]}";
    wide += "]";
    const std::string huge(900'000, 'x');
    const std::string pad = R"("Junk":")" + huge + R"(","Deep":)" + deep + R"(,"Wide":)" + wide + ",";

    // One set of counts for each reading, so that the two can be compared.
    JsonReadStats clean, padded;
    const auto expected = json.DeserializeText<Message>(PaddedMessage(""), 20'000, &clean);
    // The bound of 1,000,000 values leaves room for the padding, while the bare message manages
    // with 20,000.
    const auto read = json.DeserializeText<Message>(PaddedMessage(pad), 1'000'000, &padded);
    ASSERT_TRUE(expected.ValueOr({}));
    ASSERT_TRUE(read.ValueOr({}));
    // Writing both records out compares them as a whole, without going through the members one by
    // one.
    EXPECT_EQ(json.SerializeText(*read.Value()), json.SerializeText(*expected.Value()));
    // In this value the padding stands before "$type", so the reader meets unknown members before
    // it knows the type, and still has to find it.
    const Array<std::string>* friends = read.Value()->RpcCalls[0].Args[1].RawArg.Get<Array<std::string>>();
    ASSERT_NE(friends, nullptr);
    EXPECT_EQ(*friends, (Array<std::string>{"f1", "f2"}));
    // The padding built nothing: the same nodes and texts as the bare message.
    EXPECT_EQ(padded.ValuesBuilt, clean.ValuesBuilt);
    EXPECT_EQ(padded.TextBytesBuilt, clean.TextBytesBuilt);
    // Equal counts could both be large. This bound shows that none of the 900,000-character texts
    // was built.
    EXPECT_LT(padded.TextBytesBuilt, 300u);
    ExpectErrors(0);

    // Left-out values still count against the bound of values.
    EXPECT_FALSE(json.DeserializeText<Message>(PaddedMessage(pad), 20'000).ValueOr({}));
    ExpectErrors(1);
}

// Passing over a member must not mean accepting anything in it. The same text is parsed twice,
// once in full and once through the serializer, and both have to find the same fault.
TEST_F(JsonTest, DamageInALeftOutMemberIsRefusedAsInTheWholeTree) {
    // The cases damage commas, quotes, escapes, colons, keywords, dates and numbers.
    const std::string cases[] = {
        R"("Junk":[1,2,,3],)",
        R"("Junk":"unterminated)",
        R"("Junk":"bad \q escape",)",
        R"("Junk":{"a" 1},)",
        R"("Junk":[tru],)",
        std::string(70, '[') + "1" + std::string(70, ']'),
        R"("Junk":{"a":new Date(1,},)",
        R"("Junk":1e,)",
    };
    for (const std::string& junk : cases) {
        const std::string text = PaddedMessage(junk);
        const auto parsed = ParseJson(text);
        // Makes sure the case really is faulty, since only a failed parse has an error to compare
        // with.
        ASSERT_FALSE(parsed) << junk;
        const std::string& whole = parsed.Error();
        EXPECT_FALSE(json.DeserializeText<Message>(text).ValueOr({})) << junk;
        // Exactly one message: reading ends at the damage, and no follow-up faults are reported
        // for the members behind it.
        ASSERT_EQ(errors.size(), 1u) << junk;
        // The whole message has to match, so passing over a value must stop at the same fault as
        // building it.
        EXPECT_EQ(errors[0], "Json error in RpcMessageUtility: " + whole) << junk;
        // Needed in each round, because the count above expects a list that was empty before.
        errors.clear();
    }
}

}  // namespace
