/*
 * Checks how a call argument carries its type across the wire. An argument holds a raw value and a
 * type name, and Arg() combines the two: a value that fits the named type comes back as that type,
 * while the mismatched and unknown ones tried here come back as null although the argument itself
 * was read. The tests make arguments both from JSON and from C++ values, then check the log texts
 * of arguments, calls and responses and the shape of call ids.
 */
#include <gtest/gtest.h>

#include <map>

#include "framework/utility/json_serializer.h"
#include "shared/leaderboard_player_data.h"
#include "shared/leaderboard_type.h"
#include "shared/rpc_message.h"

using namespace Ostrane;
using namespace Ostrane::Messages;
using Denovra::Utility::AnyValue;
using Denovra::Utility::Array;
using Denovra::Utility::DateTime;
using Denovra::Utility::DateTimeKind;

namespace {

// Registers the wire types before reading, so that the type names can be resolved; this runs on
// each call, so registering again must do no harm. A read can fail or give nothing, and
// ValueOr({}) folds both into an empty optional. The check then records a failure and a default
// argument is returned, so the remaining cases still run.
RpcArgument Read(std::string_view json) {
    RegisterWireTypes();
    const auto read = Denovra::Utility::JsonSerializer::Instance().DeserializeText<RpcArgument>(json);
    EXPECT_TRUE(read.ValueOr({})) << json;
    return read.ValueOr({}).value_or(RpcArgument());
}

TEST(RpcArgumentTest, TypeNamesResolveToTheExchangedTypesOnly) {
    struct Case {
        std::string_view RawAndType;  // the members of an argument object
        std::string_view Shown;       // ValueText of Arg, "null" when missing
        std::string_view Held;        // the full type name of Arg
    };
    // Range and kind both count: 3000000000 is above the Int32 maximum of 2147483647 but fits
    // Int64, -1 has no UInt32, 2.5 is not rounded and the text "12" is not parsed. For the
    // enumeration, 5 has no name but is kept and shown as digits, while 256 is refused.
    const Case cases[] = {
        {R"("RawArg": 10, "TypeName": "Ostrane.LeaderboardType")", "FriendAllTime",
         "Ostrane.LeaderboardType"},
        {R"("RawArg": 5, "TypeName": "Ostrane.LeaderboardType")", "5", "Ostrane.LeaderboardType"},
        {R"("RawArg": 256, "TypeName": "Ostrane.LeaderboardType")", "null", ""},
        {R"("RawArg": 7, "TypeName": "System.Int32")", "7", "System.Int32"},
        {R"("RawArg": 3000000000, "TypeName": "System.Int32")", "null", ""},
        {R"("RawArg": -1, "TypeName": "System.UInt32")", "null", ""},
        {R"("RawArg": 3000000000, "TypeName": "System.Int64")", "3000000000", "System.Int64"},
        {R"("RawArg": 2, "TypeName": "System.Double")", "2", "System.Double"},
        {R"("RawArg": 2.5, "TypeName": "System.Int32")", "null", ""},
        {R"("RawArg": "12", "TypeName": "System.Int32")", "null", ""},
        {R"("RawArg": true, "TypeName": "System.Boolean")", "True", "System.Boolean"},
        {R"("RawArg": "hi", "TypeName": "System.String")", "hi", "System.String"},
        {R"("RawArg": "2020-01-02T03:04:05.0000000Z", "TypeName": "System.DateTime")", "01/02/2020 03:04:05",
         "System.DateTime"},
        {R"("RawArg": {"$type": "System.String[], mscorlib", "$values": ["a", "b"]}, "TypeName": "System.String[]")",
         "System.String[]", "System.String[]"},
        {R"("RawArg": {"$type": "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[System.String[], mscorlib]], mscorlib"},
            "TypeName": "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[System.String[], mscorlib]]")",
         "System.Collections.Generic.Dictionary`2[System.Int32,System.String[]]",
         "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[System.String[], mscorlib]]"},
        {R"("RawArg": {"$type": "Ostrane.LeaderboardPlayerData, Ostrane", "Score": 3}, "TypeName": "Ostrane.LeaderboardPlayerData")",
         "Ostrane.LeaderboardPlayerData", "Ostrane.LeaderboardPlayerData"},
        // A value of another type than its name says, and names this system does not exchange.
        {R"("RawArg": {"$type": "System.String[], mscorlib", "$values": []}, "TypeName": "Ostrane.LeaderboardPlayerData[]")",
         "null", ""},
        {R"("RawArg": 1, "TypeName": "System.IO.FileInfo")", "null", ""},
        {R"("RawArg": 1, "TypeName": "System.Int32, mscorlib")", "null", ""},
        {R"("RawArg": 1, "TypeName": null)", "null", ""},
        {R"("RawArg": null, "TypeName": "System.Int32")", "null", ""},
    };
    for (const Case& c : cases) {
        const RpcArgument argument = Read(std::string("{").append(c.RawAndType).append("}"));
        EXPECT_EQ(ValueText(argument.Arg()), c.Shown) << c.RawAndType;
        // The text alone is not enough: a 7 looks the same as Int32 or Int64, and a null value is
        // told by its empty type name.
        EXPECT_EQ(argument.Arg().FullTypeName(), c.Held) << c.RawAndType;
    }
}

TEST(RpcArgumentTest, MadeFromValuesTheyKeepTheirTypeName) {
    EXPECT_EQ(RpcArgument::Of(std::int64_t{5}).TypeName, "System.Int64");
    EXPECT_EQ(RpcArgument::Of(LeaderboardType::Daily).TypeName, "Ostrane.LeaderboardType");
    EXPECT_EQ(RpcArgument::Of(Array<std::string>{}).TypeName, "System.String[]");
    EXPECT_EQ(RpcArgument::Of(Array<LeaderboardPlayerData>{}).TypeName, "Ostrane.LeaderboardPlayerData[]");
    EXPECT_EQ(RpcArgument::Of(std::string("x")).TypeName, "System.String");
    // Braces, because round brackets would declare a function here instead of an argument.
    const RpcArgument none{AnyValue()};
    EXPECT_FALSE(none.TypeName);
    EXPECT_TRUE(none.RawArg.IsNull());
    // A value made here converts to itself.
    EXPECT_EQ(*RpcArgument::Of(LeaderboardType::Daily).Arg().Get<LeaderboardType>(), LeaderboardType::Daily);
}

TEST(RpcArgumentTest, TextsForLogs) {
    RpcCall call("SetMyScore", std::nullopt,
                 std::vector{AnyValue::From(std::int64_t{5}), AnyValue::From(std::int32_t{0})});
    // The constructor makes a fresh id, so the expected text is built from its first 8 characters.
    ASSERT_TRUE(call.ID);
    EXPECT_EQ(call.ToString(),
              "{ SetMyScore({ 5 : System.Int64 }, { 0 : System.Int32 }); ID " + call.ID->substr(0, 8) + " }");
    EXPECT_EQ(RpcCall("GetAdInterval", std::nullopt, std::nullopt).Args.size(), 0u);

    EXPECT_EQ(RpcArgument(AnyValue()).ToString(), "{ null : null }");
    // The line feed and the carriage return each become a space, hence two spaces before the
    // colon, the second being the separator's.
    EXPECT_EQ(RpcArgument::Of(std::string("line one\nline two\r")).ToString(),
              "{ line one line two  : System.String }");
    EXPECT_EQ(RpcArgument::Of(std::string(30, 'x')).ToString(),
              "{ " + std::string(30, 'x') + " : System.String }");
    EXPECT_EQ(RpcArgument::Of(std::string(31, 'x')).ToString(),
              "{ " + std::string(30, 'x') + "... : System.String }");
    // The cut counts characters, not bytes: 29 plus 2 is 31, one over the limit of 30, so 中 is
    // kept whole although it takes three bytes in UTF-8.
    EXPECT_EQ(RpcArgument::Of(std::string(29, 'x') + "中文").ToString(),
              "{ " + std::string(29, 'x') + "中... : System.String }");

    RpcMessage::RpcResponse response{"id", RpcArgument::Of(std::int32_t{3})};
    EXPECT_EQ(response.ToString(), "{ Result: { 3 : System.Int32 } }");
    EXPECT_EQ(RpcMessage::RpcResponse{}.ToString(), "{ Result:  }");
    // A default call gets no id, unlike one built with a function name.
    RpcCall bare;
    EXPECT_EQ(bare.ToString(), "{ (); ID null }");
}

TEST(RpcArgumentTest, CallIdsAreFreshGuids) {
    const std::string a = RpcCall::NewId(), b = RpcCall::NewId();
    EXPECT_NE(a, b);
    ASSERT_EQ(a.size(), 36u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Groups of 8, 4, 4, 4 and 12 hex digits put the hyphens at 8, 13, 18 and 23; 32 digits
        // and 4 hyphens make 36.
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(a[i], '-');
        else
            EXPECT_TRUE((a[i] >= '0' && a[i] <= '9') || (a[i] >= 'a' && a[i] <= 'f')) << a;
    }
}

}  // namespace
