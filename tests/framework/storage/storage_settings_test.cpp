// Where the pass phrase comes from, and its required form.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "framework/storage/storage_settings.h"
#include "tests/support/temp_folder.h"

using namespace Denovra::Utility;
namespace fs = std::filesystem;

namespace {

// Thirty characters with upper case, lower case, digits and punctuation. Other cases are cut from
// it, so its length has to stay exactly 30.
const std::string Good = "Test-Pass-Phrase_0123456789abc";

TEST(StorageSettings, ThePassPhraseHasThirtyPrintableCharactersOfEveryKind) {
    struct Case {
        std::string PassPhrase;
        bool Accepted;
    };
    // Apart from the two length cases, the refused rows keep 30 characters and break one other
    // rule, so a refusal can only come from the rule named beside it.
    const std::vector<Case> cases = {
        {Good, true},
        {"]82$;O6e=RjWHm4H;q2lA)X%~!p7hI", true},
        {Good.substr(1), false},                       // 29 characters
        {Good + "x", false},                           // 31
        {"Test Pass Phrase_0123456789abc", false},     // blanks
        {"Test-Pass-Phrase_0123456789ab\xe9", false},  // not ASCII
        {"test-pass-phrase_0123456789abc", false},     // no upper case
        {"TEST-PASS-PHRASE_0123456789ABC", false},     // no lower case
        {"Test-Pass-Phrase_abcdefghijklm", false},     // no digit
        {"TestPassPhrase0123456789abcdef", false},     // no punctuation
    };
    for (const Case& c : cases) EXPECT_EQ(CheckPassPhrase(c.PassPhrase).Ok(), c.Accepted) << c.PassPhrase;
}

class StorageSettingsFiles : public ::testing::Test {
  protected:
    TestSupport::TempFolder _temp{"settings"};
    void SetUp() override { _folder = _temp.Path(); }
    fs::path Write(const std::string& name, const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(_folder / name) << text;
        return _folder / name;
    }
    Engine::EnvironmentLookup Environment(std::map<std::string, std::string> values) {
        // The map is captured by value, so the lookup stays usable after the argument is gone. A
        // name that is not in the map gives nullopt, which differs from a variable set to an empty
        // text.
        return [values](const char* name) -> std::optional<std::string> {
            const auto found = values.find(name);
            if (found == values.end()) return std::nullopt;
            return found->second;
        };
    }
    fs::path _folder;
};

TEST_F(StorageSettingsFiles, AGivenFileWinsOverTheEnvironmentWhichWinsOverTheDevelopmentFile) {
    const fs::path file = Write("settings.json", R"({"PassPhrase": ")" + Good + R"(", "Other": 1})");
    // It has 30 characters and differs from Good, so the result shows which source was used.
    const std::string fromEnvironment = "Env-Pass-Phrase_0123456789abcd";
    const auto environment = Environment({{PassPhraseVariable, fromEnvironment}});

    // ValueOr({}) turns a failure into empty settings, so a failed load shows up as a mismatch
    // here.
    EXPECT_EQ(ResolveStorageSettings(file, environment).ValueOr({}).PassPhrase, Good);
    EXPECT_EQ(ResolveStorageSettings(std::nullopt, environment).ValueOr({}).PassPhrase, fromEnvironment);
    // With no file and no variable, only the development file is left. The expected phrase is
    // loaded from that same file, so it need not be repeated here.
    const Base::Result<StorageSettings> development = ResolveStorageSettings(std::nullopt, Environment({}));
    ASSERT_TRUE(development.Ok()) << development.Error();
    EXPECT_EQ(development.ValueOr({}).PassPhrase,
              LoadStorageSettings(DevelopmentStorageSettingsFile()).ValueOr({}).PassPhrase);
}

TEST_F(StorageSettingsFiles, BadSettingsAreRefusedWithoutShowingThePassPhrase) {
    // Eight characters, the count that the last message below has to name.
    const std::string wrongForm = "Short-1x";
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {_folder / "absent.json", "cannot be read"},
        {Write("text.json", "PassPhrase = 1"), "is not a JSON object"},
        {Write("number.json", R"({"PassPhrase": 12})"), "has no \"PassPhrase\" text"},
        {Write("short.json", R"({"PassPhrase": ")" + wrongForm + R"("})"),
         "must be 30 characters long, not 8"},
    };
    for (const auto& [file, problem] : cases) {
        const Base::Result<StorageSettings> result = LoadStorageSettings(file);
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.Error().find(problem), std::string::npos) << result.Error();
        // An error text may end up in a log, so it must not quote the phrase. The check has force
        // for short.json, the one file that contains it.
        EXPECT_EQ(result.Error().find(wrongForm), std::string::npos) << result.Error();
        EXPECT_TRUE(result.ValueOr({}).PassPhrase.empty());
    }
    // The same refusal has to hold for a phrase from the environment, which does not come through
    // a file.
    const Base::Result<StorageSettings> fromEnvironment =
        ResolveStorageSettings(std::nullopt, Environment({{PassPhraseVariable, wrongForm}}));
    EXPECT_FALSE(fromEnvironment.Ok());
    EXPECT_EQ(fromEnvironment.Error().find(wrongForm), std::string::npos);
}

}  // namespace
