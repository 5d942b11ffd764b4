/*
 * Exercises a result type that carries either a value or an error text. A digits-only parser
 * supplies successes and failures, and a table of cases reads each result through every accessor.
 * Separate tests cover a value that can only be moved and results that carry no value.
 */
#include "base/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

Base::Result<int> ParsePositive(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return Base::Fail("'" + text + "' is not a positive number: write digits only");
    return std::stoi(text);
}

TEST(ResultTest, HoldsAValueOrAnErrorText) {
    struct Case {
        std::string input;
        bool ok;
        int value;
        std::string error;
    };
    const Case cases[] = {
        {"42", true, 42, ""},
        {"", false, 0, "'' is not a positive number: write digits only"},
        {"-3", false, 0, "'-3' is not a positive number: write digits only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        auto result = ParsePositive(c.input);
        EXPECT_EQ(result.Ok(), c.ok);
        EXPECT_EQ(static_cast<bool>(result), c.ok);
        // A success reports an empty error, so one column serves both kinds of case.
        EXPECT_EQ(result.Error(), c.error);
        EXPECT_EQ(result.ValueOr(0), c.value);
        if (c.ok) {
            EXPECT_EQ(*result, c.value);
        }
    }
}

TEST(ResultTest, MovesOnlyValuesOut) {
    Base::Result<std::unique_ptr<int>> result = std::make_unique<int>(7);
    ASSERT_TRUE(result);
    // The result is moved from because a unique_ptr cannot be copied out.
    std::unique_ptr<int> owned = std::move(result).Value();
    EXPECT_EQ(*owned, 7);
}

TEST(ResultTest, VoidResultFailsWithTextEvenWhenTheTextIsEmpty) {
    Base::Result<void> ok = Base::Success();
    EXPECT_TRUE(ok);
    EXPECT_EQ(ok.Error(), "");
    // Failure does not depend on the text: an empty one still fails.
    Base::Result<void> failed = Base::Fail("");
    EXPECT_FALSE(failed);
    Base::Result<void> named = Base::Fail("disk full: free some space and try again");
    EXPECT_EQ(named.Error(), "disk full: free some space and try again");
}

}  // namespace
