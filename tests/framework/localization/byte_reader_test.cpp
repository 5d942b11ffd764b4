/*
 * Exercises the text reader behind the localization files, from single lines through key and value
 * pairs to tab-separated records. The helpers read until the reader returns nothing and collect
 * the results, so each case compares the whole output of a text. ReadTSV works in two ways: with
 * length 0 it understands quotes and ends a record at a line end, while with a positive length it
 * gathers plain fields over lines until it has that many.
 */
#include "framework/localization/byte_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/log.h"

using Denovra::Localization::ByteReader;
using Records = std::vector<std::vector<std::string>>;

namespace {

// Only an absent value ends the loop; an empty line is still a value, which matters when empty
// lines are not skipped.
std::vector<std::string> AllLines(ByteReader& reader, bool skipEmptyLines) {
    std::vector<std::string> lines;
    while (auto line = reader.ReadLine(skipEmptyLines)) lines.push_back(*line);
    return lines;
}

Records AllRecords(std::string_view text, int len) {
    ByteReader reader(text);
    Records records;
    while (const auto* record = reader.ReadTSV(len)) records.push_back(*record);
    return records;
}

}  // namespace

TEST(ByteReader, ReadLineSplitsAtEitherTerminatorAndSkipsControlBytesOnlyWhenAsked) {
    struct Case {
        std::string text;
        bool skipEmptyLines;
        std::vector<std::string> lines;
    };
    // Each terminator byte ends a line by itself, so \r\n leaves an empty line between two texts
    // unless empty lines are skipped. Skipping also drops tabs in front of a line, as the indented
    // case shows. A backslash followed by n becomes a line break, and a second backslash in front
    // of it does not prevent this but stays in the text.
    const std::vector<Case> cases = {
        {"first\r\nsecond", true, {"first", "second"}},
        {"first\r\nsecond\r\n", false, {"first", "", "second", ""}},
        {"\t\tindented\n\n\nnext\rlast", true, {"indented", "next", "last"}},
        {"\tindented", false, {"\tindented"}},
        {"one\\ntwo \\\\n", true, {"one\ntwo \\\n"}},
        {"", true, {}},
        {"\r\n\t", true, {}},
    };
    for (const auto& c : cases) {
        ByteReader reader(c.text);
        EXPECT_EQ(AllLines(reader, c.skipEmptyLines), c.lines) << c.text;
        EXPECT_FALSE(reader.canRead());
        EXPECT_EQ(reader.ReadLine(), std::nullopt);
    }
}

TEST(ByteReader, OpenReadsTheWholeFileAndFailsForMissingOnes) {
    const auto path = std::filesystem::path(testing::TempDir()) / "byte_reader_open_test.txt";
    {
        std::ofstream file(path, std::ios::binary);
        // The file is written in binary mode so the bytes on disk are exactly these, and the
        // non-ASCII ones must come back unchanged.
        file << "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\nline 2";
    }
    auto reader = ByteReader::Open(path);
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ(AllLines(*reader, true),
              (std::vector<std::string>{"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "line 2"}));
    std::filesystem::remove(path);
    EXPECT_FALSE(ByteReader::Open(path).has_value());
    // A directory exists but is no readable file, so it fails like a missing path.
    EXPECT_FALSE(ByteReader::Open(testing::TempDir()).has_value());
}

TEST(ByteReader, ReadDictionaryTrimsSkipsCommentsAndKeepsTheLastValue) {
    // A line is split at its first equals sign, so formula keeps "=x". Lines without a separator,
    // key or value are dropped. Trimming also takes the \xC2\xA0 after Hello and the line break
    // that the escape after Bye turns into, and the second title replaces the first.
    ByteReader reader(
        "// a comment = not a pair\n"
        "title = first\n"
        "  greeting =  Hello\xC2\xA0\n"
        "no separator\n"
        "=no key\n"
        "no value=\n"
        "formula==x\n"
        "title\t=\tBye\\n\n");
    const auto dictionary = reader.ReadDictionary();
    EXPECT_EQ(dictionary, (std::unordered_map<std::string, std::string>{
                              {"title", "Bye"}, {"greeting", "Hello"}, {"formula", "=x"}}));
}

TEST(ByteReader, ReadTsvWithQuotesReadsRecordsAcrossLines) {
    struct Case {
        std::string text;
        Records records;
    };
    // Quotes protect tabs and line breaks, and a doubled quote stands for one. An empty plain
    // field at the end of a line is dropped, while a quoted empty one is kept. Blank lines between
    // records give no record, and neither does a quote that is still open when the text ends.
    const std::vector<Case> cases = {
        {"a\t\"b\tc\"\td", {{"a", "b\tc", "d"}}},
        {"\"say \"\"hi\"\"\"\tx", {{"say \"hi\"", "x"}}},
        {"a\tb\t\nc", {{"a", "b"}, {"c"}}},
        {"a\t\"b\"", {{"a", "b"}}},
        {"key\t\"\"", {{"key", ""}}},
        {"a\t\"line one\n\tline two\"\tb\n\nnext\tone",
         {{"a", "line one\n\tline two", "b"}, {"next", "one"}}},
        {"a\t\"x\\ny\"", {{"a", "x\ny"}}},
        {"a\r\nb\r\n", {{"a"}, {"b"}}},
        {"a\t\"never closed\nstill open", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(AllRecords(c.text, 0), c.records) << c.text;
}

TEST(ByteReader, ReadTsvReturnsTheOneSharedList) {
    ByteReader first("a\tb");
    ByteReader second("c");
    auto* fromFirst = first.ReadTSV(0);
    auto* fromSecond = second.ReadTSV(0);
    // Both readers hand out the same list, so the second read has overwritten the first result. A
    // caller that needs a record for longer must copy it before the next read, as AllRecords does.
    EXPECT_EQ(fromFirst, fromSecond);
    EXPECT_EQ(*fromFirst, std::vector<std::string>{"c"});
}

TEST(ByteReader, ReadTsvWithLengthCollectsPlainFieldsOverLines) {
    Engine::LogCapture log;
    EXPECT_EQ(AllRecords("a\tb\nc", 3), (Records{{"a", "b", "c"}}));
    // Quotes are ordinary characters in this mode, and the empty third field completes the record.
    // The c and d left over are fewer than three, so they are dropped without an error.
    EXPECT_EQ(AllRecords("a\t\"b\"\t\n\tc\td", 3), (Records{{"a", "\"b\"", ""}}));
    EXPECT_TRUE(log.Errors().empty());

    // The first line already has four fields where three are wanted. No record comes back, which
    // ends the loop in AllRecords after one call, so both errors stem from that single call
    // reading on into the second line.
    EXPECT_EQ(AllRecords("a\tb\tc\td\ne\tf", 3), Records{});
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"mTemp.size > len", "mTemp.size > len"}));
}
