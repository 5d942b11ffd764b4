/*
 * Checks that bytes turn into padded Base64 and back unchanged, and that text in another form
 * gives no value.
 */
#include "framework/utility/base64.h"

#include <gtest/gtest.h>

using namespace Denovra::Utility;

TEST(Base64, RoundTripsTheStandardVectors) {
    // The last row passes its length, 4, because a zero byte would otherwise end the literal
    // early.
    const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"},
                                                         {std::string("\xff\xfe\x00\x01", 4), "//4AAQ=="}};
    for (const auto& [plain, encoded] : cases) {
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(ToBase64(bytes), encoded);
        EXPECT_EQ(FromBase64(encoded), bytes) << encoded;
    }
}

TEST(Base64, RefusesTextThatIsNotPaddedBase64) {
    // Covers missing and misplaced padding, a foreign character, data after the padding and a
    // trailing line break, which is not skipped.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg=", "Zm=v", "Zg==\n"})
        EXPECT_FALSE(FromBase64(bad).has_value()) << bad;
}
