/*
 * Checks that captures nest: while the inner one lives it alone receives the lines, so \"two\"
 * never reaches the outer one, which carries on with \"three\" afterwards.
 */
#include "engine/runtime/log.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Log, CaptureKeepsLevelsAndOrderAndNests) {
    LogCapture outer;
    Log::Info("one");
    {
        LogCapture inner;
        Log::Warning("two");
        EXPECT_EQ(inner.Lines(), (std::vector<LogLine>{{LogLevel::Warning, "two"}}));
    }
    Log::Error("three");
    EXPECT_EQ(outer.Lines(),
              (std::vector<LogLine>{{LogLevel::Information, "one"}, {LogLevel::Error, "three"}}));
    EXPECT_EQ(outer.Errors(), std::vector<std::string>{"three"});
    EXPECT_TRUE(outer.Warnings().empty());
}
