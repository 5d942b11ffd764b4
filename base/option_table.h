// OptionTable: the one way a program reads its command line.
//
// Each layer declares its options once, as an OptionGroup: every option's name, the value it takes (and the
// value's name for --help), its help line, and what reading it does (stores it in a target, or checks it and
// says what is wrong). A program adds the groups of the layers it uses to one table and parses its command
// line once:
//
//     Engine::RunOptions run;
//     Base::OptionTable table("usage: maivor [options]");
//     table.Add(Engine::RunOptionGroup(run));
//     table.Add(Engine::DataDirOptionGroup(dataDir));
//     const auto commandLine = table.Parse(argc, argv);
//     if (!commandLine) { print(commandLine.Error()); return 2; }
//     if (commandLine->HelpAsked) { print(table.Help()); return 0; }
//
// The command line: `--name VALUE` or `--name=VALUE`; a flag takes no value. The argument after an option
// that takes a value is always its value, even when it starts with dashes. The last of a repeated option
// wins.
// `--help` (or `-h`) anywhere before `--` asks for the help text and nothing else is read. After `--` every
// argument is an operand. Any other argument that starts with `--` must be an option of the table; arguments
// that do not are operands (a lone `-5` is a negative number, not an option). Every fault is one line that
// names the option: "--frames: needs a value", "unknown option --frame; --help lists the options".
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

namespace Base {

struct Option {
    std::string Name;       // "--frames"
    std::string ValueName;  // "N" in the help text; empty: a flag, which takes no value
    std::string Help;       // one line
    // What a missing value lacks, in "--profile: needs a file".
    std::string Needs = "a value";
    // Reads the value (empty for a flag): stores it, or says what is wrong with it; the table puts the
    // option's name before that text.
    std::function<Result<void>(const std::string& value)> Apply;

    // `Value(...).Needing("a folder")`.
    Option&& Needing(std::string what) && {
        Needs = std::move(what);
        return std::move(*this);
    }
};

// A flag that sets target to true.
Option Flag(std::string name, std::string help, bool& target);
// An option with a value that apply reads.
Option Value(std::string name, std::string valueName, std::string help,
             std::function<Result<void>(const std::string& value)> apply);
// An option whose value, any text but an empty one, is stored in target.
Option Text(std::string name, std::string valueName, std::string help, std::optional<std::string>& target);

// The options of one layer, under one heading in --help.
struct OptionGroup {
    std::string Title;
    std::vector<Option> Options;
    // Runs after the whole command line was read: the combinations of the group's options that do not go
    // together. Its text is the error line as it stands.
    std::function<Result<void>()> Check = nullptr;
};

struct CommandLine {
    std::vector<std::string> Operands;  // the arguments that are not options, in order
    bool HelpAsked = false;
};

class OptionTable {
  public:
    // usage: the first lines of the help text (what the program is and how it is called).
    explicit OptionTable(std::string usage);

    // Adds a layer's options; a name may be declared only once in a table.
    void Add(OptionGroup group);
    // Operands are refused ("unexpected argument 'x'") unless the program takes them.
    void AcceptOperands(bool accept) { _acceptOperands = accept; }

    // Reads arguments (without the program's name) into the groups' targets.
    Result<CommandLine> Parse(std::span<const std::string> arguments) const;
    // The same for main's argc and argv (argv[0] is the program's name).
    Result<CommandLine> Parse(int argc, const char* const* argv) const;

    // The usage, then every group's title and its options, one line each.
    std::string Help() const;

  private:
    const Option* Find(const std::string& name) const;

    std::string _usage;
    std::vector<OptionGroup> _groups;
    bool _acceptOperands = false;
};

}  // namespace Base
