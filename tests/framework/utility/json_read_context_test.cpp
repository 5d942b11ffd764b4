/*
 * Checks how a byte offset in a JSON text becomes a line and position, and how a fault names its
 * place. The locator is compared with JsonTextPosition on a long text, so the two must agree on
 * each offset tried. The context gathers member names and indexes as path steps and puts them into
 * the fault it reports.
 */
#include "framework/utility/json_read_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Denovra::Utility;

namespace {

// A text of many lines and lines longer than the locator's stride, with multi-byte characters.
std::string LongText() {
    std::string text;
    // The runs of 'a' grow by 97 up to 2910 and start again at 7, and each line adds 6 bytes. That
    // makes 48,900 bytes, so the offsets 60000 and 59999 lie past the end as well.
    for (int line = 0; line < 40; ++line) {
        text += std::string(static_cast<std::size_t>(line * 97 % 3000), 'a');
        text += "é中\n";
    }
    return text;
}

TEST(JsonReadContextTest, TheLocatorAgreesWithTheTextPositionInAnyOrder) {
    const std::string text = LongText();
    // Forward, backward, repeated, across strides, at line ends and past the end.
    const std::vector<std::size_t> offsets = {0,
                                              5000,
                                              1023,
                                              1024,
                                              1025,
                                              60000,
                                              3,
                                              59999,
                                              20000,
                                              2047,
                                              20000,
                                              text.size() - 1,
                                              text.size(),
                                              text.size() + 7,
                                              1};
    // One locator serves the whole list, so anything it remembers from one query is put to the
    // test by the next.
    JsonTextLocator locator(text);
    for (const std::size_t offset : offsets) {
        int line = 0, position = 0, expectedLine = 0, expectedPosition = 0;
        locator.Locate(offset, &line, &position);
        JsonTextPosition(text, offset, &expectedLine, &expectedPosition);
        EXPECT_EQ(line, expectedLine) << offset;
        EXPECT_EQ(position, expectedPosition) << offset;
    }
}

TEST(JsonReadContextTest, ALongMemberNameIsCutInTheFaultsPath) {
    std::vector<std::string> faults;
    // The fault arrives as a view, so its text is copied into a string for the checks below.
    JsonReadContext context({}, [&](std::string_view fault) { faults.emplace_back(fault); });
    // 63 ASCII bytes, then two-byte characters: the cut falls inside one and moves back before it.
    const std::string key = std::string(63, 'k') + [] {
        std::string wide;
        for (int i = 0; i < 20000; ++i) wide += "é";
        return wide;
    }();
    // The three results are kept in locals until Error has run, and the path then names all three
    // steps in this order.
    const auto outer = context.Member("Values");
    const auto inner = context.Member(key);
    const auto index = context.Index(3);
    context.Error(JsonNode(), "Bad value.");
    ASSERT_EQ(faults.size(), 1u);
    // Of the key's 40,063 bytes the path keeps the 63 single-byte ones.
    EXPECT_EQ(faults[0], "Bad value. Path 'Values." + std::string(63, 'k') + "...[3]'.");
}

}  // namespace
