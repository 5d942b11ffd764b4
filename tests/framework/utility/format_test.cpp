/*
 * Compares number, date, span and composite formatting with a table of reference results and with
 * cases written out here. A table row names a kind, an input, a format and the expected text. The
 * kind picks the C++ type to parse the input into, and with it the Format overload under test.
 * Round-trip dates with local time also depend on the installed offset, which the test removes
 * again.
 */
#include "framework/utility/format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/utility/local_time_zone.h"

using namespace Denovra::Utility;

namespace {

// The table holds one row per line, so a line break inside a cell is written as a backslash and an
// n. Both characters are replaced by one real line break.
std::string Unescape(std::string text) {
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, 1, '\n');
    return text;
}

DateTimeKind KindNamed(const std::string& name) {
    if (name == "Utc") return DateTimeKind::Utc;
    if (name == "Local") return DateTimeKind::Local;
    // Any other name ends up here too, so a misspelt kind is not reported by itself.
    return DateTimeKind::Unspecified;
}

// One row of the reference table (tests/reference/dotnet-formats.tsv), formatted by us.
std::string FormatRow(const std::string& kind, const std::string& input, const std::string& format) {
    // The float must not pass through double: a float's shortest text has fewer digits, so the
    // other overload could give another result.
    if (kind == "float") return Format(std::stof(input), format);
    if (kind == "double") return Format(std::stod(input), format);
    if (kind == "long") return Format(static_cast<std::int64_t>(std::stoll(input)), format);
    if (kind == "timespan") return Format(TimeSpan(std::stoll(input)), format);
    if (kind == "datetime") {
        // The input is the tick count, a colon and the kind. Without a colon, npos + 1 wraps round
        // to 0, so the whole input is taken as the kind name and gives Unspecified.
        const std::size_t colon = input.find(':');
        return Format(DateTime(std::stoll(input.substr(0, colon)), KindNamed(input.substr(colon + 1))),
                      format);
    }
    // Composite rows: the screens that use them fill the other placeholder with a fixed text.
    const std::string composite = Unescape(format);
    // A format that begins with {0} and a line break takes the text first and the number second.
    // The others take them the other way round.
    if (composite.rfind("{0}\n", 0) == 0) return FormatComposite(composite, "correct", std::stof(input));
    return FormatComposite(composite, std::stof(input), "s");
}

}  // namespace

TEST(FormatTest, EveryRowOfTheReferenceTable) {
    std::ifstream file(std::string(MAIVOR_REFERENCE_DIR) + "/dotnet-formats.tsv");
    ASSERT_TRUE(file) << "reference table missing";
    std::string line;
    int rows = 0;
    while (std::getline(file, line)) {
        if (line.empty()) continue;
        std::vector<std::string> columns;
        std::stringstream stream(line);
        // An empty cell in the middle is kept, but getline yields nothing after a final tab. A row
        // with an empty last cell thus has three columns and stops the test.
        for (std::string column; std::getline(stream, column, '\t');) columns.push_back(column);
        ASSERT_EQ(columns.size(), 4u) << line;
        EXPECT_EQ(FormatRow(columns[0], columns[1], columns[2]), Unescape(columns[3])) << line;
        ++rows;
    }
    // A table without rows would otherwise pass.
    EXPECT_GT(rows, 0);
}

TEST(FormatTest, CustomPatternsBeyondTheTable) {
    struct Case {
        double value;
        const char* format;
        const char* expected;
    };
    // A comma after the last digit divides by 1000: 1234567 becomes 1234.567 and shows as 1235.
    // The section is chosen with rounding in mind, so -0.2 shown without decimals uses the zero
    // section, and -0.001 loses its minus sign.
    for (const Case c :
         {Case{1234567.891, "#,##0.00", "1,234,567.89"}, Case{0.256, "0%", "26%"}, Case{1.5, "0.##", "1.5"},
          Case{2, "0.##", "2"}, Case{5, "'#'0", "#5"}, Case{5, "\\#0", "#5"}, Case{0, "+0;-0;zero", "zero"},
          Case{-0.2, "0;(0);zero", "zero"}, Case{-3, "0;(0)", "(3)"}, Case{1234567, "0,", "1235"},
          Case{0.5, "", "0.5"}, Case{1e20, "", "1E+20"}, Case{1234.5, "N1", "1,234.5"},
          Case{-0.001, "F2", "0.00"}, Case{0.1 + 0.2, "R", "0.30000000000000004"}, Case{7, "00.0", "07.0"}}) {
        EXPECT_EQ(Format(c.value, c.format), c.expected) << c.value << " " << c.format;
    }
    EXPECT_EQ(Format(12.6f), "12.6");
    // A float shows at most seven significant digits here.
    EXPECT_EQ(Format(33.3333321f), "33.33333");
    EXPECT_EQ(Format(std::numeric_limits<double>::quiet_NaN(), "0.00"), "NaN");
    EXPECT_EQ(Format(-std::numeric_limits<float>::infinity()), "-Infinity");
    // The 5 counts digits only; the sign comes on top.
    EXPECT_EQ(Format(std::int64_t{-42}, "D5"), "-00042");
    // This value cannot be negated in 64 bits, so the digits must not be taken from a plain
    // -value.
    EXPECT_EQ(Format(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(Format(7, "000"), "007");
}

TEST(FormatTest, DatesAndSpans) {
    const DateTime d(2021, 3, 4, 5, 6, 7, DateTimeKind::Utc);
    EXPECT_EQ(Format(d, "dd.MM.yyyy"), "04.03.2021");
    EXPECT_EQ(Format(d, "yyyy-MM-dd HH:mm:ss.fff"), "2021-03-04 05:06:07.000");
    EXPECT_EQ(Format(d, "s"), "2021-03-04T05:06:07");
    LocalTimeZone::Install([](DateTime) { return TimeSpan(3, 0, 0); });
    EXPECT_EQ(FormatRoundTrip(DateTime(2021, 3, 4, 8, 6, 7, DateTimeKind::Local).AddTicks(1234567)),
              "2021-03-04T08:06:07.1234567+03:00");
    // The sign belongs to the whole offset and is written once, giving -09:30 with positive
    // minutes.
    LocalTimeZone::Install([](DateTime) { return -TimeSpan(0, 9, 30, 0); });
    EXPECT_EQ(FormatRoundTrip(DateTime(2021, 3, 4, DateTimeKind::Local)),
              "2021-03-04T00:00:00.0000000-09:30");
    LocalTimeZone::Install(nullptr);
    // "g" writes only the fraction digits it needs, while "G" writes the days even when zero and
    // always seven digits.
    EXPECT_EQ(Format(TimeSpan(1, 2, 3, 4, 500), "g"), "1:2:03:04.5");
    EXPECT_EQ(Format(TimeSpan(0, 2, 3, 4, 0), "G"), "0:02:03:04.0000000");
}

TEST(FormatTest, CompositeFormatsAndTheirFaults) {
    EXPECT_EQ(FormatComposite("{{ TryActAction: Action = {0}, CardX = {1}, CardY = {2} }}", "Click", 1, 2),
              "{ TryActAction: Action = Click, CardX = 1, CardY = 2 }");
    EXPECT_EQ(FormatComposite("{{ UpdateAction: DeltaTime = {0:0.000} }}", 0.0166f),
              "{ UpdateAction: DeltaTime = 0.017 }");
    // A positive width pads on the left, a negative one on the right.
    EXPECT_EQ(FormatComposite("[{0,4}|{0,-4}] {1} {2}", 7, true, TimeSpan(0, 1, 5)),
              "[   7|7   ] True 00:01:05");
    // Doubled braces inside the placeholder stand for single ones, so the number's pattern is {0}
    // and its digit becomes 5.
    EXPECT_EQ(FormatComposite("{0:{{0}}}", 5), "{5}");
    EXPECT_EQ(FormatComposite("no placeholders"), "no placeholders");

    // Faulty formats keep their text and name the fault.
    struct Case {
        const char* format;
        const char* shown;
    };
    // In the last row only the faulty placeholder stays as text; the sound one after it is still
    // filled.
    for (const Case c : {Case{"a {1} b", "a {1} b"}, Case{"a } b", "a } b"}, Case{"a {x} b", "a {x} b"},
                         Case{"a {0", "a {0"}, Case{"{0,} {0}", "{0,} x"}}) {
        EXPECT_EQ(FormatComposite(c.format, "x"), c.shown) << c.format;
        EXPECT_FALSE(CheckCompositeFormat(c.format, 1).Ok()) << c.format;
    }
    EXPECT_TRUE(CheckCompositeFormat("{{{0}}} {0:0.0}", 1).Ok());
    // The position is the offset of the placeholder in the format, and the highest usable index is
    // one less than the number of arguments.
    EXPECT_EQ(CheckCompositeFormat("{2}", 2).Error(),
              "placeholder at position 0: argument 2 missing (2 given)");
}
