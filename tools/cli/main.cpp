// maivor-cli COMMAND [OPERANDS] [OPTIONS]: the command first, then its operands and options in any order.
// Each command takes the option groups its row below names; the command line is read once, through one
// table of exactly those groups, so an option the command does not take is refused.
#include <cstdio>
#include <exception>
#include <string>

#include "engine/runtime/data_dir.h"
#include "framework/engine_utility/framework_hooks.h"
#include "framework/storage/storage_options.h"
#include "tools/cli/command.h"

namespace {
using namespace Maivor::Cli;

// The option groups a command takes.
enum Takes : unsigned { Assets = 1, DataDir = 2, Prefs = 4, WireKeys = 8, Simulate = 16 };

// One row of the command table. Takes is a set of bits from the enum above, and Operands is an
// empty string, not null, for a command without operands, because Help reads its first character.
struct Command {
    const char* Name;
    const char* Operands;
    const char* Summary;
    unsigned Takes;
    int (*Run)(const Args& operands, const Options& options);
};

// Help lists the rows in this order, and Find returns the first match, so names must be unique.
// validate takes no option group: its folder is an operand, not --assets.
constexpr Command Commands[] = {
    {"validate", "[DIR]", "check an asset folder (default: the bundled assets)", 0, ValidateCommand},
    {"random", "SEED COUNT [MAX]", "draws of the table generator seeded with SEED", 0, RandomCommand},
    {"table", "", "generate a table from a JSON request on standard input", Assets, TableCommand},
    {"simulate", "",
     "play one game headless with a greedy player; with --data-dir, store it after every won round",
     Assets | DataDir | Prefs | Simulate, SimulateCommand},
    {"save", "decode|replay",
     "decode: the actions of a Base64 log on standard input;\n"
     "      replay: rebuild the stored game (or a log on standard input) and print it",
     Assets | DataDir | Prefs, SaveCommand},
    {"prefs", "list|get KEY|set KEY JSON|delete KEY|restore KEY",
     "read and repair the stored preferences (values as JSON text); restore: put back an entry the game "
     "set aside",
     DataDir | Prefs, PrefsCommand},
    {"rpc", "decode|encode", "a wire body on standard input to its JSON text, or JSON text to a body",
     WireKeys, RpcCommand},
};

// Builds one group for each bit set in takes. For prefs, DataDir | Prefs is 2 | 4 = 6, which gives
// the data folder and storage groups and no others. The groups write what they parse into options,
// so it must live as long as they are used.
std::vector<Base::OptionGroup> Groups(unsigned takes, Options& options) {
    std::vector<Base::OptionGroup> groups;
    if (takes & Assets) groups.push_back(AssetOptionGroup(options));
    if (takes & DataDir) groups.push_back(Engine::DataDirOptionGroup(options.DataDir));
    if (takes & Prefs) groups.push_back(Denovra::Utility::StorageOptionGroup(options.PrefsSettings));
    if (takes & WireKeys) groups.push_back(Ostrane::WireKeyOptionGroup(options.Keys));
    if (takes & Simulate) groups.push_back(SimulateOptionGroup(options.Simulate));
    return groups;
}

// The commands with their operands and the options each takes, then every option group.
std::string Help() {
    // Groups needs an Options to bind to, but nothing is parsed into this one.
    Options unused;
    std::string usage = "usage: maivor-cli COMMAND [OPERANDS] [OPTIONS]\n\ncommands:\n";
    for (const Command& command : Commands) {
        std::string line = std::string("  ") + command.Name;
        if (*command.Operands) line += std::string(" ") + command.Operands;
        // Each option is shown in brackets with the name of its value, if it has one, so the line
        // for table becomes "  table [--assets DIR]".
        for (const Base::OptionGroup& group : Groups(command.Takes, unused))
            for (const Base::Option& option : group.Options)
                line += " [" + option.Name + (option.ValueName.empty() ? "" : " " + option.ValueName) + "]";
        usage += line + "\n      " + command.Summary + "\n";
    }
    Base::OptionTable table(usage);
    // ~0u has every bit set, so each group is described once here, however many commands take it.
    for (Base::OptionGroup& group : Groups(~0u, unused)) table.Add(std::move(group));
    return table.Help();
}

// Compares the whole name, case included, and returns null when no row matches.
const Command* Find(const std::string& name) {
    for (const Command& command : Commands)
        if (name == command.Name) return &command;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    // Without a command the help goes to standard error with status 2, which keeps standard output
    // empty for a script. Help that was asked for goes to standard output with status 0.
    if (argc < 2) {
        std::fputs(Help().c_str(), stderr);
        return ExitBadInput;
    }
    const std::string name = argv[1];
    if (name == "help" || name == "--help" || name == "-h") {
        std::fputs(Help().c_str(), stdout);
        return ExitSuccess;
    }
    Denovra::Utility::InstallFrameworkHooks();
    try {
        // The command is looked up before the options are parsed, because its row decides which
        // options the table accepts.
        const Command* command = Find(name);
        if (!command) throw UsageError("unknown command '" + name + "' (try maivor-cli help)");
        // Declared before the table, whose groups refer to it, so it is also destroyed after the
        // table.
        Options options;
        Base::OptionTable table("");
        table.AcceptOperands(true);
        for (Base::OptionGroup& group : Groups(command->Takes, options)) table.Add(std::move(group));
        // Skips the program name and the command. With "maivor-cli random 7 3" argc is 4 and the
        // arguments are "7" and "3"; with a command alone the range is empty.
        const Args arguments(argv + 2, argv + argc);
        const Base::Result<Base::CommandLine> line = table.Parse(arguments);
        if (!line) throw UsageError(line.Error());
        // Help asked for among a command's arguments prints the full help, and the command does
        // not run.
        if (line->HelpAsked) {
            std::fputs(Help().c_str(), stdout);
            return ExitSuccess;
        }
        return command->Run(line->Operands, options);
    } catch (const UsageError& error) {
        // This handler must stay ahead of the one for std::exception, a base of UsageError, or bad
        // input would end with status 1 instead of 2.
        std::fprintf(stderr, "error: %s\n", error.what());
        return ExitBadInput;
    } catch (const std::exception& error) {
        // RunError arrives here, as does any other standard exception a command lets out.
        std::fprintf(stderr, "error: %s\n", error.what());
        return ExitFailure;
    } catch (...) {
        std::fprintf(stderr, "error: the command failed\n");
        return ExitFailure;
    }
}
