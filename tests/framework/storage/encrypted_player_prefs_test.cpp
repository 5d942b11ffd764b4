// The obfuscated, JSON-valued preferences over real SQLite files in a temporary folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/log.h"
#include "engine/runtime/prefs_store.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tests/support/prefs_folder.h"

using Denovra::Utility::DateTime;
using Denovra::Utility::DateTimeKind;
using Denovra::Utility::EncryptedPlayerPrefs;
using Denovra::Utility::JsonSerializer;
using Denovra::Utility::TimeSpan;
using StorageTesting::PrefsFolder;

namespace StorageSample {
// Checks the preferences facade from both sides: values go in and out through
// EncryptedPlayerPrefs, while RawEntry and WriteRawEntry close it and open the same folder with
// the engine's own store to see or replace the stored text. Entry is the sample record that
// travels through the JSON layer by way of its JsonType description. The tests keep apart four
// outcomes that are easy to confuse: a missing key, an entry that fails its check, sound text with
// unsuitable JSON, and a store that is not open. The facade is static, so only one store is open
// through it at a time, and each raw access has to reopen it afterwards.
struct Entry {
    std::string Name;
    std::int32_t Points = 0;
    DateTime When;
    bool operator==(const Entry& other) const {
        return Name == other.Name && Points == other.Points && When.IsIdentical(other.When);
    }
};
}  // namespace StorageSample

// Tells the serializer how to write Entry: the type and module names and the members to store. The
// specialization must be visible before the first template that serializes an Entry is
// instantiated.
template <>
struct Denovra::Utility::JsonType<StorageSample::Entry> {
    using T = StorageSample::Entry;
    static constexpr std::string_view Name = "Maivor.Tests.Entry";
    static constexpr std::string_view Module = "Maivor";
    static constexpr auto Members =
        std::make_tuple(Field("Name", &T::Name), Field("Points", &T::Points), Field("When", &T::When));
};

using StorageSample::Entry;

namespace {

const Entry First{"first", 50, DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind::Utc)};
// Chosen to strain the text path: escaped quotes, non-ASCII letters, a negative number,
// milliseconds and a local time.
const Entry Second{"second \"quoted\" ünï", -7, DateTime(2021, 6, 30, 23, 59, 59, 999, DateTimeKind::Local)};

// The raw text the engine's store holds under `key`, read with the facade closed.
std::optional<std::string> RawEntry(PrefsFolder& folder, const std::string& key) {
    EncryptedPlayerPrefs::Close();
    auto store = Engine::PrefsStore::Open(folder.Folder());
    EXPECT_TRUE(store) << store.Error();
    if (!store) return std::nullopt;
    auto value = (*store)->GetString(key);
    EXPECT_TRUE(value.Ok()) << value.Error();
    // Assigning a failure over the result destroys the store it held, so the folder is released
    // before the facade opens it again.
    store = Base::Fail("closed");
    folder.Open();
    // A key that is not there gives nullopt, and so does a failed read, which has already been
    // reported above.
    return value.ValueOr({});
}

void WriteRawEntry(PrefsFolder& folder, const std::string& key, const std::string& text) {
    EncryptedPlayerPrefs::Close();
    auto store = Engine::PrefsStore::Open(folder.Folder());
    ASSERT_TRUE(store) << store.Error();
    ASSERT_TRUE((*store)->SetString(key, text).Ok());
    store = Base::Fail("closed");
    folder.Open();
}

// Stores a value and reads it back under the same key without a default, so a lost entry cannot be
// hidden by a fallback.
template <class T>
void ExpectRoundTrip(const std::string& key, const T& value) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(EncryptedPlayerPrefs::SetObject(key, value).Ok());
    const auto read = EncryptedPlayerPrefs::GetObject<T>(key);
    ASSERT_TRUE(read.Ok()) << read.Error();
    // Value types come back as a plain T, while the others come back as an optional that is empty
    // for none, hence the second dereference below. The branch has to be settled at compile time
    // because a number has no has_value.
    if constexpr (Denovra::Utility::JsonIsValueType<T>()) {
        EXPECT_EQ(*read, value);
    } else {
        ASSERT_TRUE(read->has_value());
        EXPECT_EQ(**read, value);
    }
}

class EncryptedPlayerPrefsTest : public ::testing::Test {
  protected:
    // Built anew for each test. The tests use the facade at once, so constructing this member has
    // to leave the store open.
    PrefsFolder _folder;
};

TEST_F(EncryptedPlayerPrefsTest, PlainValuesRecordsAndListsComeBackAsStoredAndSurviveReopening) {
    ExpectRoundTrip<std::int32_t>("VibrationEnabled", 0);
    ExpectRoundTrip<std::int32_t>("int.min", std::numeric_limits<std::int32_t>::min());
    // This is 2^53 + 1, which a double cannot hold: a path through floating point would bring back
    // 9007199254740992.
    ExpectRoundTrip<std::int64_t>("long", 9'007'199'254'740'993);
    ExpectRoundTrip<bool>("GooglePlayNetwork.LoginState", true);
    // Floating-point values are compared exactly, so the stored text needs enough digits to
    // restore the same bits.
    ExpectRoundTrip<float>("float", 0.1f);
    ExpectRoundTrip<double>("double", -1.0 / 3.0);
    ExpectRoundTrip<std::string>("Language", "English");
    // Empty text is stored as a pair of JSON quotes, so it comes back as a present, empty string
    // and not as none.
    ExpectRoundTrip<std::string>("empty text", "");
    ExpectRoundTrip<std::string>("Game.Actions", std::string(5000, 'Q') + "==");
    ExpectRoundTrip<TimeSpan>("98ho54u39n01mv05nq03pmcjfpw8fdh", TimeSpan(1, 2, 3, 4, 500));
    ExpectRoundTrip<DateTime>("date", DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind::Utc));
    ExpectRoundTrip<Entry>("record", Second);
    ExpectRoundTrip<std::vector<Entry>>("list", {First, Second});
    ExpectRoundTrip<std::vector<Entry>>("empty list", {});

    // A later value replaces the earlier one.
    ExpectRoundTrip<std::int32_t>("VibrationEnabled", 1);

    // Reopening makes the reads below depend on what reached the file. VibrationEnabled was 0 and
    // then 1, so reading 1 also shows that the replacement was kept.
    EncryptedPlayerPrefs::Close();
    _folder.Open();
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::int32_t>("VibrationEnabled"), 1);
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<TimeSpan>("98ho54u39n01mv05nq03pmcjfpw8fdh"),
              TimeSpan(1, 2, 3, 4, 500));
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>("Language"), "English");
    EXPECT_EQ(EncryptedPlayerPrefs::GetOrCreateList<Entry>("list"), (std::vector<Entry>{First, Second}));
}

TEST_F(EncryptedPlayerPrefsTest, MissingKeysGiveTheEmptyValueOrTheDefault) {
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::int32_t>("VibrationEnabled", 1), 1);
    // A stored 0 must win over the default of 1; only a missing key may bring the default in.
    ASSERT_TRUE(EncryptedPlayerPrefs::SetObject<std::int32_t>("VibrationEnabled", 0).Ok());
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::int32_t>("VibrationEnabled", 1), 0);

    // A missing key is not an error: without a default the read succeeds with the type's empty
    // value, 0 here, and none for strings and records.
    const auto number = EncryptedPlayerPrefs::GetObject<std::int32_t>("missing");
    ASSERT_TRUE(number.Ok()) << number.Error();
    EXPECT_EQ(*number, 0);
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<bool>("missing"), false);
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<TimeSpan>("missing"), TimeSpan::Zero());
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>("missing"), std::nullopt);
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<Entry>("missing"), std::nullopt);
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<Entry>("missing", First), First);
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>("missing", "Russian"), "Russian");

    // A new list is not stored until its owner stores it.
    EXPECT_TRUE(EncryptedPlayerPrefs::GetOrCreateList<Entry>("i20nc05b56932jf80nv").empty());
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey("i20nc05b56932jf80nv"));
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey("missing"));

    // An empty text stored under a key reads as the empty value, not as the default.
    ASSERT_TRUE(EncryptedPlayerPrefs::SaveText("blank", "").Ok());
    // The key exists, so the default of 5 is not used, and the blank text gives 0.
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::int32_t>("blank", 5), 0);
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<Entry>("blank", First), std::nullopt);
}

TEST_F(EncryptedPlayerPrefsTest, AnEntryThatCannotBeLoadedIsSetAsideAndReadsAsEmpty) {
    const std::string key = "t-54093rnq8f37777j4-pi74s816n3";
    // The same value is stored under two keys, so the copied text below differs from a good entry
    // only in the key it was written for. Its refusal shows that the check covers the key as well
    // as the content.
    ASSERT_TRUE(EncryptedPlayerPrefs::SetObject("moved", true).Ok());
    const std::string movedText = *RawEntry(_folder, "moved");
    ASSERT_TRUE(EncryptedPlayerPrefs::SetObject(key, true).Ok());
    const std::string honest = *RawEntry(_folder, key);
    std::string flipped = honest;
    // Swaps one character for another that is certain to differ: A becomes B, and anything else
    // becomes A. Both letters belong to the Base64 alphabet, so the text still decodes and it is
    // the check that has to fail.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';

    struct Case {
        std::string Why;
        std::string Stored;
        std::string Reason;
    };
    // The cases fail at successive stages: no M1: mark, then a mark followed by characters outside
    // Base64, then four characters that decode to just three bytes, and last, well-formed text
    // whose check does not match.
    const std::vector<Case> cases = {
        {"garbage", "garbage \x01\xff not ours", "it is not an obfuscated entry"},
        {"broken Base64", "M1:@@@@", "its text is damaged"},
        {"too short", "M1:AAAA", "its text is damaged"},
        {"one character changed", flipped,
         "its check does not match (altered, stored under another key, or written with another pass phrase)"},
        {"copied from another key", movedText,
         "its check does not match (altered, stored under another key, or written with another pass phrase)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        // Planted again in each round, because the read below takes the entry away from its key.
        WriteRawEntry(_folder, key, c.Stored);
        // The damage shows only when the entry is loaded; until then the key counts as present.
        ASSERT_TRUE(EncryptedPlayerPrefs::HasKey(key));
        Engine::LogCapture log;
        // The default is true so that a result of false can only be the empty value.
        const auto read = EncryptedPlayerPrefs::GetObject<bool>(key, true);
        ASSERT_TRUE(read.Ok()) << read.Error();
        EXPECT_EQ(*read, false);  // the empty value, not the default
        // Comparing the whole list demands exactly one message, with the key and the precise
        // reason.
        EXPECT_EQ(log.Errors(),
                  std::vector<std::string>{"EncryptedPlayerPrefs: the entry "
                                           "\"t-54093rnq8f37777j4-pi74s816n3\" could not be loaded "
                                           "and was set aside: " +
                                           c.Reason});
        EXPECT_FALSE(EncryptedPlayerPrefs::HasKey(key));
    }

    // Records and lists read as none and as a new list.
    WriteRawEntry(_folder, "record", "garbage");
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<Entry>("record", First), std::nullopt);
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey("record"));
    WriteRawEntry(_folder, "list", "garbage");
    EXPECT_TRUE(EncryptedPlayerPrefs::GetOrCreateList<Entry>("list").empty());
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey("list"));
    EXPECT_TRUE(EncryptedPlayerPrefs::HasKey("moved"));  // other entries are untouched
}

// A start with the wrong pass phrase (a build or settings file that does not match the data) reads the
// entries as empty, but their bytes stay in the file: support can bring them back.
TEST_F(EncryptedPlayerPrefsTest, EntriesWrittenWithAnotherPassPhraseAreSetAsideWhenRead) {
    ASSERT_TRUE(EncryptedPlayerPrefs::SetObject<std::string>("Language", "English").Ok());
    // Keeps the stored bytes, to compare them with the set-aside copy and to put them back later.
    const std::string stored = *RawEntry(_folder, "Language");
    _folder.Open({"Other-Pass-Phrase_0123456789xy"});
    Engine::LogCapture log;
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>("Language"), std::nullopt);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey("Language"));
    // The engine's store is opened directly next, so the facade has to let go of the folder first;
    // the inner block then ends that store's life before the facade returns.
    EncryptedPlayerPrefs::Close();

    {
        auto store = Engine::PrefsStore::Open(_folder.Folder());
        ASSERT_TRUE(store) << store.Error();
        // Setting aside must keep the text byte for byte. If the lookup fails, ValueOr gives
        // nullopt and the comparison fails with it.
        EXPECT_EQ((*store)->GetSetAside("Language").ValueOr({}), std::optional<std::string>(stored));
    }
    _folder.Open();

    // Put back under its key, it reads with the right pass phrase again.
    WriteRawEntry(_folder, "Language", stored);
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>("Language"),
              std::optional<std::string>("English"));
}

TEST_F(EncryptedPlayerPrefsTest, JsonFaultsOfPlainValuesReachTheCallerAndTheEntryStays) {
    std::vector<std::string> jsonErrors;
    // The sink holds a reference to the local vector, so it has to be cleared at the end of the
    // test, before the vector is destroyed.
    JsonSerializer::SetErrorSink([&](std::string_view line) { jsonErrors.emplace_back(line); });

    // SaveText stores the given text without serializing it, so the entry passes its check and the
    // fault lies in the JSON alone: a valid string where a number is wanted.
    ASSERT_TRUE(EncryptedPlayerPrefs::SaveText("VibrationEnabled", "\"loud\"").Ok());
    const auto number = EncryptedPlayerPrefs::GetObject<std::int32_t>("VibrationEnabled", 1);
    EXPECT_FALSE(number.Ok());
    EXPECT_NE(number.Error().find("System.Int32"), std::string::npos) << number.Error();
    // This form hides the error and gives the empty value 0, not the default of 1, because an
    // entry does exist.
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::int32_t>("VibrationEnabled", 1), 0);
    // Unlike an entry that fails its check, one with unsuitable JSON is not set aside and can
    // still be read as another type.
    EXPECT_TRUE(EncryptedPlayerPrefs::HasKey("VibrationEnabled"));

    ASSERT_TRUE(EncryptedPlayerPrefs::SaveText("98ho54u39n01mv05nq03pmcjfpw8fdh", "not json").Ok());
    EXPECT_FALSE(EncryptedPlayerPrefs::GetObject<TimeSpan>("98ho54u39n01mv05nq03pmcjfpw8fdh").Ok());
    EXPECT_TRUE(EncryptedPlayerPrefs::HasKey("98ho54u39n01mv05nq03pmcjfpw8fdh"));

    // A record or a list that cannot be read is none: the JSON layer logs it, the caller sees no error.
    jsonErrors.clear();
    ASSERT_TRUE(EncryptedPlayerPrefs::SaveText("record", "not json").Ok());
    // First is passed as the default to show that it is not used for an entry that exists but
    // cannot be read.
    const auto record = EncryptedPlayerPrefs::GetObject<Entry>("record", First);
    ASSERT_TRUE(record.Ok()) << record.Error();
    EXPECT_EQ(*record, std::nullopt);
    ASSERT_EQ(jsonErrors.size(), 1u);
    // A result of 0 from rfind with start 0 means that the line begins with this text.
    EXPECT_EQ(jsonErrors[0].rfind("Json error in RpcMessageUtility: ", 0), 0u) << jsonErrors[0];
    EXPECT_TRUE(EncryptedPlayerPrefs::HasKey("record"));
    // This is well-formed JSON whose type tag names an array of strings, not a list of Entry, so
    // the result is a new, empty list.
    ASSERT_TRUE(EncryptedPlayerPrefs::SaveText("list", "{\"$type\": \"System.String[], mscorlib\"}").Ok());
    EXPECT_TRUE(EncryptedPlayerPrefs::GetOrCreateList<Entry>("list").empty());

    JsonSerializer::SetErrorSink({});
}

TEST_F(EncryptedPlayerPrefsTest, TheStoredTextIsObfuscatedAndHoldsNoneOfTheJson) {
    ASSERT_TRUE(EncryptedPlayerPrefs::SetObject("record", Second).Ok());
    ASSERT_TRUE(EncryptedPlayerPrefs::SetObject<std::string>("Language", "English").Ok());
    const std::string json = JsonSerializer::Instance().SerializeText(Second);
    const std::string record = *RawEntry(_folder, "record");
    const std::string language = *RawEntry(_folder, "Language");
    EXPECT_EQ(record.rfind("M1:", 0), 0u);
    // The first two pieces would come from the type tag, the next two from the record's data and
    // member names, and the last from the plain string.
    for (const std::string& plain : {std::string("$type"), std::string("Maivor"), std::string("second"),
                                     std::string("Points"), std::string("English")}) {
        EXPECT_EQ(record.find(plain), std::string::npos) << plain;
        EXPECT_EQ(language.find(plain), std::string::npos) << plain;
    }
    // The original JSON comes back character for character, so the text is hidden in the file but
    // not changed.
    EXPECT_EQ(EncryptedPlayerPrefs::LoadText("record").ValueOr({}), json);
}

TEST_F(EncryptedPlayerPrefsTest, DeleteKeyAndDeleteAllRemoveEntriesForGood) {
    ASSERT_TRUE(EncryptedPlayerPrefs::SetObject<std::int32_t>("EnableSound", 1).Ok());
    ASSERT_TRUE(EncryptedPlayerPrefs::SetObject<std::int32_t>("EnableMusic", 0).Ok());
    ASSERT_TRUE(EncryptedPlayerPrefs::SetObject("list", std::vector<Entry>{First}).Ok());

    ASSERT_TRUE(EncryptedPlayerPrefs::DeleteKey("EnableMusic").Ok());
    ASSERT_TRUE(EncryptedPlayerPrefs::DeleteKey("EnableMusic").Ok());  // already gone: no error
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey("EnableMusic"));
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::int32_t>("EnableMusic", 1), 1);
    // The vectors are compared in order, so Keys has to list EnableSound before list, with the
    // names in readable form.
    EXPECT_EQ(EncryptedPlayerPrefs::Keys().ValueOr({}), (std::vector<std::string>{"EnableSound", "list"}));

    ASSERT_TRUE(EncryptedPlayerPrefs::DeleteAll().Ok());
    // Closing and reopening proves that the removal reached the file and not just the open store.
    EncryptedPlayerPrefs::Close();
    _folder.Open();
    EXPECT_TRUE(EncryptedPlayerPrefs::Keys().ValueOr({}).empty());
    // Getting 7 means the key is gone; an entry left behind but emptied would have given 0.
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::int32_t>("EnableSound", 7), 7);
    EXPECT_TRUE(EncryptedPlayerPrefs::GetOrCreateList<Entry>("list").empty());
}

TEST(EncryptedPlayerPrefsClosed, EveryOperationFailsClearlyWithoutAStore) {
    // An earlier test in the same process may have used the facade, so the closed state is set
    // here and not assumed.
    EncryptedPlayerPrefs::Close();
    Engine::LogCapture log;
    const std::string error(EncryptedPlayerPrefs::NotOpenError);
    EXPECT_EQ(EncryptedPlayerPrefs::SetObject<std::int32_t>("k", 1).Error(), error);
    // The default of 3 does not cover for a closed store: it stands in for a missing key, and here
    // nothing can be looked up.
    const auto number = EncryptedPlayerPrefs::GetObject<std::int32_t>("k", 3);
    EXPECT_EQ(number.Error(), error);
    EXPECT_EQ(EncryptedPlayerPrefs::GetObject<Entry>("k").Error(), error);
    EXPECT_TRUE(EncryptedPlayerPrefs::GetOrCreateList<Entry>("k").empty());
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey("k"));
    EXPECT_EQ(EncryptedPlayerPrefs::DeleteKey("k").Error(), error);
    EXPECT_EQ(EncryptedPlayerPrefs::DeleteAll().Error(), error);
    EXPECT_EQ(EncryptedPlayerPrefs::Keys().Error(), error);
    // Each of the eight calls above logs the error once, including GetOrCreateList and HasKey,
    // whose return values cannot carry it.
    EXPECT_EQ(log.Errors(), std::vector<std::string>(8, error));
    // Comes after the count so that it does not disturb it. The error is hidden, and the result is
    // the empty value 0, not the default of 3.
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::int32_t>("k", 3), 0);
}

}  // namespace
