#pragma once
// Checks of a built program's command line: that --help lists options, each with its help line, and that
// a bad option is refused with status 2 and one error line that names it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace TestSupport {

// Runs `command --help` and expects status 0 and a line "  OPTION ... help" for each option.
inline void ExpectHelpLists(std::vector<std::string> command, const std::vector<std::string>& options) {
    command.push_back("--help");
    const ProgramRun help = RunProgram(command);
    EXPECT_EQ(help.Status, 0) << help.Err;
    EXPECT_EQ(help.Err, "");
    for (const std::string& option : options) {
        bool listed = false;
        for (const std::string& line : Lines(help.Out))
            if (line.starts_with("  " + option + " ") &&
                line.find_first_not_of(' ', option.size() + 3) != std::string::npos)
                listed = true;
        EXPECT_TRUE(listed) << option << " is not listed with its help line in:\n" << help.Out;
    }
}

struct RefusedCase {
    std::vector<std::string> Arguments;  // after the command
    std::string Names;                   // the option the error line must name
};

// Each case ends with status 2, no output, and one error line naming the option.
inline void ExpectRefused(const std::vector<std::string>& command, const std::vector<RefusedCase>& cases) {
    for (const RefusedCase& c : cases) {
        std::vector<std::string> arguments = command;
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const ProgramRun result = RunProgram(arguments);
        SCOPED_TRACE(c.Names);
        EXPECT_EQ(result.Status, 2) << result.Err;
        EXPECT_EQ(result.Out, "");
        const std::vector<std::string> lines = Lines(result.Err);
        ASSERT_EQ(lines.size(), 1u) << result.Err;
        EXPECT_NE(lines[0].find(c.Names), std::string::npos) << lines[0];
    }
}

}  // namespace TestSupport
