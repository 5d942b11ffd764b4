// The command line of maivor-cli as a whole: --help lists the commands and every option group, and an
// option that is malformed, unknown, or not one the command takes is refused with its name.
#include <gtest/gtest.h>

#include "tests/support/command_line_checks.h"

namespace {

const std::string Cli = MAIVOR_CLI;

TEST(CliMain, HelpListsEveryCommandAndOption) {
    const std::vector<std::string> options = {"--assets DIR",    "--data-dir DIR",  "--prefs-settings FILE",
                                              "--settings FILE", "--pass-phrase P", "--scramble-key K",
                                              "--seed N",        "--rounds N",      "--misclick P",
                                              "--continue"};
    TestSupport::ExpectHelpLists({Cli}, options);
    TestSupport::ExpectHelpLists({Cli, "prefs"}, options);
    const ProgramRun help = RunProgram({Cli, "help"});
    EXPECT_EQ(help.Status, 0);
    for (const char* command : {"validate", "random", "table", "simulate", "save", "prefs", "rpc"})
        EXPECT_NE(help.Out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
    // Without a command the help goes to standard error, as bad input.
    const ProgramRun none = RunProgram({Cli});
    EXPECT_EQ(none.Status, 2);
    EXPECT_EQ(none.Err, help.Out);
}

TEST(CliMain, BadOptionsAreRefusedWithTheirName) {
    TestSupport::ExpectRefused({Cli}, {
                                          {{"simulate", "--seed", "x"}, "--seed"},
                                          {{"simulate", "--rounds"}, "--rounds"},
                                          {{"simulate", "--continue=1"}, "--continue"},
                                          {{"table", "--assets="}, "--assets"},
                                          {{"prefs", "list", "--data-dir"}, "--data-dir"},
                                          {{"rpc", "decode", "--settings"}, "--settings"},
                                          // An option of another command.
                                          {{"random", "1", "2", "--data-dir", "/tmp"}, "--data-dir"},
                                          {{"rpc", "decode", "--seed", "1"}, "--seed"},
                                          {{"validate", "--frames", "1"}, "--frames"},
                                      });
}

}  // namespace
