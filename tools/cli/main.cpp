#include <cstdio>
#include <exception>
#include <string>

#include "tools/cli/command.h"

namespace {
constexpr const char* Usage =
    "usage: maivor-cli COMMAND ...\n"
    "  validate [DIR]              check an asset folder (default: the bundled assets)\n"
    "  random SEED COUNT [MAX]     draws of the table generator seeded with SEED\n"
    "  table [--assets DIR]        generate a table from a JSON request on standard input\n"
    "  simulate [--assets DIR] [--seed N] [--rounds N] [--misclick P]\n"
    "                              play one game headless with a greedy player\n";
}

int main(int argc, char** argv) {
    using namespace Maivor::Cli;
    if (argc < 2) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const std::string command = argv[1];
    const Args args(argv + 2, argv + argc);
    try {
        if (command == "validate") return ValidateCommand(args);
        if (command == "random") return RandomCommand(args);
        if (command == "table") return TableCommand(args);
        if (command == "simulate") return SimulateCommand(args);
        if (command == "help" || command == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        throw UsageError("unknown command '" + command + "' (try maivor-cli help)");
    } catch (const UsageError& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 2;
    }
}
