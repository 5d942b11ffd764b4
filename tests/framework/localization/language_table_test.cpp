/*
 * Checks how tab-separated language tables are read into one LocalizationConfig. Each test writes
 * its tables into a folder of its own and passes them to ReadLanguageTable, which adds to the
 * config it is given, so several files can build up one result. A failed read returns an error
 * that starts with the file path and leaves the config unchanged. Whether the merged languages are
 * complete is a separate question, answered by ValidateLocalizationConfig.
 */
#include "framework/localization/language_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/localization/localization_config.h"

using namespace Denovra::Localization;
namespace fs = std::filesystem;

namespace {

class LanguageTableTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        // The test name and the process id keep tests that run at the same time out of each
        // other's folders. The folder is removed first because an earlier process with the same id
        // may have left files behind.
        _folder = fs::path(testing::TempDir()) /
                  ("maivor-language-table-" + std::string(test->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    fs::path Write(const std::string& name, const std::string& content) {
        const auto path = _folder / name;
        // Binary mode keeps the \r\n endings and odd bytes of the cases as written. The temporary
        // stream closes at the end of this statement, so the file is complete before its path is
        // returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    fs::path _folder;
};

using Pairs = std::vector<LocalizationConfig::KeyValuePair>;

TEST_F(LanguageTableTest, MergesFilesIntoOneConfig) {
    // The byte order mark in front of Key has to be dropped, or the header would not start with
    // "Key". The blank line is skipped, and the help text runs over two lines of the file inside
    // its quotes.
    const auto menu = Write("menu.tsv",
                            "\xEF\xBB\xBFKey\tEnglish\tRussian\r\n"
                            "good_localization\tTrue\tTrue\r\n"
                            "key_not_found\t\"Not found\"\t\"Net\"\r\n"
                            "\r\n"
                            "help\t\"Tap the \"\"red\"\" cards,\r\nthen shake\"\t\"Two\\nlines\"\r\n");
    // The columns come in another order than in the first table and add German, so values must be
    // matched to languages by the header name and not by position.
    const auto rules = Write("rules.tsv",
                             "Key\tRussian\tEnglish\tGerman\n"
                             "rule_red_tap\tKrasnye\tRed ones\tRote\n"
                             "empty_text\t\"\"\tNone\t\"\"\n");
    LocalizationConfig config;
    const Base::Result<void> menuRead = ReadLanguageTable(menu, config);
    ASSERT_TRUE(menuRead) << menuRead.Error();
    const Base::Result<void> rulesRead = ReadLanguageTable(rules, config);
    ASSERT_TRUE(rulesRead) << rulesRead.Error();

    // Languages keep the order in which they first appear: English and Russian from the first
    // table, then German from the second.
    ASSERT_EQ(config.Languages.size(), 3u);
    EXPECT_EQ(config.Languages[0].Name, "English");
    // Entries of the second table follow those of the first. Within the quoted help text the
    // doubled quotes become single ones and \r\n becomes \n.
    EXPECT_EQ(config.Languages[0].Dictionary, (Pairs{{"good_localization", "True"},
                                                     {"key_not_found", "Not found"},
                                                     {"help", "Tap the \"red\" cards,\nthen shake"},
                                                     {"rule_red_tap", "Red ones"},
                                                     {"empty_text", "None"}}));
    EXPECT_EQ(config.Languages[1].Name, "Russian");
    // The escaped line break in the Russian help text turns into a real one. The quoted empty
    // field is stored as an entry with an empty text, not left out.
    EXPECT_EQ(config.Languages[1].Dictionary, (Pairs{{"good_localization", "True"},
                                                     {"key_not_found", "Net"},
                                                     {"help", "Two\nlines"},
                                                     {"rule_red_tap", "Krasnye"},
                                                     {"empty_text", ""}}));
    EXPECT_EQ(config.Languages[2].Name, "German");
    EXPECT_EQ(config.Languages[2].Dictionary, (Pairs{{"rule_red_tap", "Rote"}, {"empty_text", ""}}));
    // Reading succeeded although German is incomplete: it only has the rows of the second table,
    // and the required keys stand in the first. The gap shows up in this separate check.
    EXPECT_EQ(ValidateLocalizationConfig(config),
              (std::vector<std::string>{"Language \"German\" has no \"good_localization\" key",
                                        "Language \"German\" has no \"key_not_found\" key"}));
}

TEST_F(LanguageTableTest, RejectsABadFileNamingTheLineAndLeavesTheConfigAsItWas) {
    struct Case {
        std::string content;
        std::string error;  // after the file name
    };
    const std::vector<Case> cases = {
        {"", ": no header (\"Key\" and one column per language)"},
        {"\n\t\r\n", ": no header (\"Key\" and one column per language)"},
        {"\nName\tEnglish\n", ":2: the header must start with \"Key\", found \"Name\""},
        {"Key\n", ":1: the header names no language"},
        {"Key\tEnglish\t\"\"\n", ":1: column 3 of the header is empty"},
        {"Key\tEnglish\tEnglish\n", ":1: the header names \"English\" twice"},
        {"Key\tEnglish\tRussian\nhello\tHello\n", ":2: the record has 2 fields, the header has 3"},
        {"Key\tEnglish\tRussian\nhello\tHello\t\n", ":2: the record has 2 fields, the header has 3"},
        {"Key\tEnglish\nhello\tHello\tPrivet\n", ":2: the record has 3 fields, the header has 2"},
        {"Key\tEnglish\n\"\"\tHello\n", ":2: the key is empty"},
        {"Key\tEnglish\nhi\t\"Hi,\nyou\"\n\nhi\tHey\n",
         ":5: the key \"hi\" is already defined for English at line 2"},
        {"Key\tRussian\tEnglish\nold\tStaryi\tOld\n",
         ":2: the key \"old\" is already defined for English by an earlier table"},
        {"Key\tEnglish\nhi\tHi\nbye\t\"Bye\n", ":3: a quoted field is not closed"},
        {"Key\tEnglish\nhi\tH\xFF\n", ":2: not valid UTF-8 text"},
        {"Key\tEnglish\nhi\t\xED\xA0\x80\n", ":2: not valid UTF-8 text"},
        {"Key\tEnglish\r\nhi\tHi\r\nbye\t\xED\xA0\x80\r\n", ":3: not valid UTF-8 text"},
    };
    // The "old" entry lets one case collide with an earlier table. That case lists Russian before
    // English, so the failure comes after a valid Russian column, and even then Russian must not
    // show up in the config.
    const LocalizationConfig before{{{"English", {{"old", "Old"}}}}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto file = Write("case" + std::to_string(i) + ".tsv", cases[i].content);
        // Each case starts from a fresh copy, so a change left by one failed read could not hide
        // in the next comparison.
        LocalizationConfig config = before;
        const Base::Result<void> read = ReadLanguageTable(file, config);
        EXPECT_FALSE(read) << cases[i].content;
        EXPECT_EQ(read.Error(), file.string() + cases[i].error) << cases[i].content;
        EXPECT_EQ(config, before) << cases[i].content;
    }
}

TEST_F(LanguageTableTest, AMissingFileIsAnError) {
    LocalizationConfig config;
    const auto missing = _folder / "missing.tsv";
    // A path that cannot be opened comes back as an error result with the path in front, not as an
    // exception.
    const Base::Result<void> read = ReadLanguageTable(missing, config);
    EXPECT_FALSE(read);
    EXPECT_EQ(read.Error(), missing.string() + ": cannot be read");
}

}  // namespace
