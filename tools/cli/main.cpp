#include <cstdio>
#include <exception>
#include <string>

#include "framework/engine_utility/framework_hooks.h"
#include "tools/cli/command.h"

namespace {
constexpr const char* Usage =
    "usage: maivor-cli COMMAND ...\n"
    "  validate [DIR]              check an asset folder (default: the bundled assets)\n"
    "  random SEED COUNT [MAX]     draws of the table generator seeded with SEED\n"
    "  table [--assets DIR]        generate a table from a JSON request on standard input\n"
    "  simulate [--assets DIR] [--seed N] [--rounds N] [--misclick P]\n"
    "                              play one game headless with a greedy player\n"
    "           [--data-dir DIR [--continue]]  store the game after every won round, or go on from there\n"
    "  save decode                 the actions of a Base64 log on standard input\n"
    "  save replay [--assets DIR] [--data-dir DIR]\n"
    "                              rebuild the stored game (or a Base64 log on standard input) and print it\n"
    "  prefs list|get KEY|set KEY JSON|delete KEY [--data-dir DIR] [--prefs-settings FILE]\n"
    "                              read and repair the stored preferences (values as JSON text)\n"
    "  rpc decode|encode [--pass-phrase P] [--scramble-key K] [--settings FILE]\n"
    "                              a wire body on standard input to its JSON text, or JSON text to a body\n";
}

int main(int argc, char** argv) {
    using namespace Maivor::Cli;
    if (argc < 2) {
        std::fputs(Usage, stderr);
        return ExitBadInput;
    }
    Denovra::Utility::InstallFrameworkHooks();
    const std::string command = argv[1];
    const Args args(argv + 2, argv + argc);
    try {
        if (command == "validate") return ValidateCommand(args);
        if (command == "random") return RandomCommand(args);
        if (command == "table") return TableCommand(args);
        if (command == "simulate") return SimulateCommand(args);
        if (command == "save") return SaveCommand(args);
        if (command == "prefs") return PrefsCommand(args);
        if (command == "rpc") return RpcCommand(args);
        if (command == "help" || command == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        throw UsageError("unknown command '" + command + "' (try maivor-cli help)");
    } catch (const UsageError& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return ExitBadInput;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return ExitFailure;
    }
}
