/*
 * Tests how the two wire keys, a pass phrase and a GUID-like scramble key, are checked for form
 * and chosen from command line options or a JSON settings file. Most tests go through Resolve,
 * which parses the arguments into WireKeyOptions and hands these to ResolveWireKeys, so parse
 * errors and key errors reach a test as the same failed result. Settings files are written to a
 * temporary folder owned by the fixture. One test installs keys in the message codec, which is
 * state shared by the process, and clears them again.
 */
#include "shared/wire_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shared/rpc_message_utility.h"
#include "tests/support/temp_folder.h"

using namespace Ostrane;

namespace {

class WireKeysTest : public ::testing::Test {
  protected:
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is closed and its text written out by the end of this
        // statement, before a test reads the file.
        std::ofstream(folder / name) << text;
        return folder / name;
    }
    TestSupport::TempFolder _temp{"wire-keys"};
    // Refers into _temp and so must stay declared after it, since members are initialised in order
    // of declaration.
    const std::filesystem::path& folder = _temp.Path();
};

// The keys a command line chooses, read through a table of the wire key options; operands are left in args.
Base::Result<WireKeys> Resolve(std::vector<std::string>& args) {
    WireKeyOptions options;
    Base::OptionTable table("usage: tool [options]");
    table.AcceptOperands(true);
    table.Add(WireKeyOptionGroup(options));
    const auto line = table.Parse(args);
    if (!line) return Base::Fail(line.Error());
    args = line->Operands;
    return ResolveWireKeys(options);
}

constexpr const char* Phrase = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012";
constexpr const char* Key = "01234567-89ab-cdef-0123-456789abcdef";

TEST_F(WireKeysTest, FormsOfTheKeys) {
    EXPECT_TRUE(CheckPassPhraseForm(Phrase));
    EXPECT_FALSE(CheckPassPhraseForm("ABC"));
    // Has the required 29 characters (26 letters and 3 digits), so only the lower case makes it
    // fail.
    EXPECT_FALSE(CheckPassPhraseForm("abcdefghijklmnopqrstuvwxyz012"));
    EXPECT_TRUE(CheckScrambleKeyForm(Key));
    EXPECT_FALSE(CheckScrambleKeyForm("01234567-89AB-cdef-0123-456789abcdef"));
    // As long as a dashed GUID, 36 characters, so a check of the length alone would accept it.
    EXPECT_FALSE(CheckScrambleKeyForm("0123456789abcdef0123456789abcdef0123"));
}

TEST_F(WireKeysTest, TheBuildsSettingsFileHoldsValidKeys) {
    std::vector<std::string> args;
    const Base::Result<WireKeys> result = Resolve(args);
    ASSERT_TRUE(result.Ok()) << result.Error();
    // The codec works with them: a body scrambled with the installed keys reads back.
    Denovra::Utility::RpcMessageUtility::SetKeys(*result);
    const auto body = Denovra::Utility::RpcMessageUtility::Serialize(Messages::RpcMessage());
    EXPECT_TRUE(Denovra::Utility::RpcMessageUtility::Deserialize(body).ValueOr({}));
    // Reached even when the expectation above fails, because EXPECT does not leave the test.
    Denovra::Utility::RpcMessageUtility::SetKeys({});
}

TEST_F(WireKeysTest, TheCommandLineOverridesTheFile) {
    const auto file = Write("s.json", std::string(R"({"Other": 1, "MessagePassPhrase": ")") + Phrase +
                                          R"(", "ScrambleKey": ")" + Key + R"("})");
    std::vector<std::string> args{
        "decode", "--settings", file.string(), "--pass-phrase", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", "x"};
    Base::Result<WireKeys> result = Resolve(args);
    ASSERT_TRUE(result.Ok()) << result.Error();
    // Each key is chosen on its own: the phrase comes from the command line, the scramble key
    // still from the file.
    EXPECT_EQ(*result, (WireKeys{"ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", Key}));
    EXPECT_EQ(args, (std::vector<std::string>{"decode", "x"}));

    // Both on the command line: no file is read.
    args = {"--pass-phrase", Phrase, "--scramble-key", Key};
    result = Resolve(args);
    EXPECT_TRUE(result.Ok());
    EXPECT_TRUE(args.empty());
}

TEST_F(WireKeysTest, FaultsNameTheSettingNeverItsValue) {
    // With 18 characters it breaks the length rule, and it carries the marker SECRET that the loop
    // searches for in each error.
    const std::string badPhrase = "SECRETSECRETSECRET";
    const auto file =
        Write("bad.json", R"({"MessagePassPhrase": ")" + badPhrase + R"(", "ScrambleKey": "nope"})");
    struct Case {
        std::vector<std::string> Args;
        std::string Contains;
    };
    const std::vector<Case> cases = {
        {{"--settings", file.string()}, "29 characters"},
        {{"--settings", (folder / "missing.json").string()}, "cannot read the settings file"},
        {{"--settings", Write("notjson.json", "{").string()}, "is not a JSON object"},
        {{"--settings", Write("nokey.json", R"({"MessagePassPhrase": "x"})").string()},
         "has no text \"ScrambleKey\""},
        {{"--pass-phrase", badPhrase, "--scramble-key", Key}, "29 characters"},
        {{"--pass-phrase", Phrase, "--scramble-key", "SECRET-key"}, "GUID"},
        {{"--pass-phrase"}, "--pass-phrase: needs a value"},
        {{"--scramble-key="}, "--scramble-key: needs a value, not an empty text"},
    };
    // Copied because Resolve may overwrite the arguments it is given, and the cases are const.
    for (Case c : cases) {
        const Base::Result<WireKeys> result = Resolve(c.Args);
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.Error().find(c.Contains), std::string::npos) << result.Error();
        EXPECT_EQ(result.Error().find("SECRET"), std::string::npos) << result.Error();
    }
}

}  // namespace
