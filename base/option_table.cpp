/*
 * Matches command-line arguments against declared options and passes each value to the option's
 * Apply function, which writes directly into a variable of the caller. Add all groups before
 * parsing; Parse itself changes nothing in the table, only the variables behind the options. It
 * works from left to right, stops at the first fault and runs the group checks last. Help is
 * generated from the same groups, so the text follows the declarations.
 */
#include "base/option_table.h"

#include <algorithm>
#include <cassert>
#include <string_view>

namespace Base {

namespace {

// The column where help lines start, unless a name and its value are longer, and the width they wrap at.
constexpr std::size_t HelpColumn = 28;
constexpr std::size_t HelpWidth = 110;

// text after line (which ends where the help starts), wrapped at word breaks onto lines indented to the
// help column.
std::string Wrapped(std::string line, const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        // A first line already at the full width leaves no room, and the test keeps the unsigned
        // subtraction from wrapping round. A line of 28 characters leaves 82.
        const std::size_t room = line.size() < HelpWidth ? HelpWidth - line.size() : 0;
        std::size_t end = text.size();
        if (end - start > room) {
            // The search includes the position just past the room, because a space there is not
            // printed: a piece of exactly 82 characters still fits.
            const std::size_t space = text.rfind(' ', start + room);
            // When no space is in reach, the next word is longer than the room. It is kept whole
            // and the line runs over the width.
            end = space != std::string::npos && space > start ? space : text.find(' ', start + room);
            if (end == std::string::npos) end = text.size();
        }
        out += line + text.substr(start, end - start) + "\n";
        line = std::string(HelpColumn, ' ');
        start = text.find_first_not_of(' ', end);
        if (start == std::string::npos) break;
    }
    // An empty help text skips the loop, and the option's own line must still appear.
    return out.empty() ? line + "\n" : out;
}

std::string Spelling(const Option& option) {
    return option.ValueName.empty() ? option.Name : option.Name + " " + option.ValueName;
}

bool IsHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

}  // namespace

// The option keeps a reference, so target must outlive every Parse of the table. Nothing sets it
// to false: without the flag it keeps the value it had.
Option Flag(std::string name, std::string help, bool& target) {
    return Option{std::move(name), {}, std::move(help), {}, [&target](const std::string&) {
                      target = true;
                      return Success();
                  }};
}

Option Value(std::string name, std::string valueName, std::string help,
             std::function<Result<void>(const std::string& value)> apply) {
    assert(!valueName.empty() && "an option with a value names it for --help");
    return Option{std::move(name), std::move(valueName), std::move(help), "a value", std::move(apply)};
}

Option Text(std::string name, std::string valueName, std::string help, std::optional<std::string>& target) {
    return Value(std::move(name), std::move(valueName), std::move(help), [&target](const std::string& value) {
        // Reached by `--name=` as well as by an empty argument; target stays as it was. The type
        // is spelled out because both returns of the lambda must agree.
        if (value.empty()) return Result<void>(Fail("needs a value, not an empty text"));
        target = value;
        return Success();
    });
}

OptionTable::OptionTable(std::string usage) : _usage(std::move(usage)) {}

void OptionTable::Add(OptionGroup group) {
    for ([[maybe_unused]] const Option& option : group.Options) {
        // Parse looks up only arguments that start with two dashes, so a name spelled otherwise
        // could never be matched.
        assert(option.Name.starts_with("--") && option.Name.size() > 2 && "options are spelled --name");
        assert(option.Name.find('=') == std::string::npos && "'=' separates an option from its value");
        assert(!IsHelp(option.Name) && "every table answers --help itself");
        assert(!Find(option.Name) && "an option is declared once in a table");
        assert(option.Apply && "an option does something with what it is given");
    }
    _groups.push_back(std::move(group));
}

const Option* OptionTable::Find(const std::string& name) const {
    for (const OptionGroup& group : _groups)
        for (const Option& option : group.Options)
            if (option.Name == name) return &option;
    return nullptr;
}

Result<CommandLine> OptionTable::Parse(std::span<const std::string> arguments) const {
    CommandLine line;
    // Help first, so a person who asks for it gets it even when the rest of the line is wrong.
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    // This scan does not know which arguments are values: `--name --help` asks for help, while
    // `--name=--help` does not.
    if (std::any_of(arguments.begin(), end, [](const std::string& argument) { return IsHelp(argument); })) {
        line.HelpAsked = true;
        return line;
    }
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || !argument.starts_with("--")) {
            if (!_acceptOperands) return Fail("unexpected argument '" + argument + "'");
            line.Operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        // Only the first '=' splits, so `--name=a=b` gives the value "a=b". Without one, substr
        // takes the whole argument.
        const std::string name = argument.substr(0, equals);
        const Option* option = Find(name);
        if (!option) return Fail("unknown option " + name + "; --help lists the options");
        std::string value;
        if (option->ValueName.empty()) {
            if (equals != std::string::npos) return Fail(name + ": takes no value");
        } else if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Advancing i consumes the value, so the loop does not read it again as an option.
            // Even a "--" here is a value and does not end the options.
            value = arguments[++i];
        } else {
            return Fail(name + ": needs " + option->Needs);
        }
        // Options take effect as they are read, so after a later error the targets of earlier
        // options have already changed.
        if (const Result<void> applied = option->Apply(value); !applied)
            return Fail(name + ": " + applied.Error());
    }
    // Checks wait until here because they compare targets, which may be set in any order on the
    // line.
    for (const OptionGroup& group : _groups)
        if (group.Check)
            if (const Result<void> checked = group.Check(); !checked) return Fail(checked.Error());
    return line;
}

Result<CommandLine> OptionTable::Parse(int argc, const char* const* argv) const {
    // With argc 0 there is no program name to skip, and the range is empty instead of starting
    // past its end.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    return Parse(arguments);
}

std::string OptionTable::Help() const {
    std::string text = _usage;
    if (!text.empty() && text.back() != '\n') text += '\n';
    for (const OptionGroup& group : _groups) {
        // A group without options gets no heading, though Parse still runs its check.
        if (group.Options.empty()) continue;
        text += "\n" + group.Title + ":\n";
        for ([[maybe_unused]] const Option& option : group.Options) {
            std::string line = "  " + Spelling(option);
            // "  --frames N" has 12 characters and gets 16 spaces. A line of 27 or more gets two
            // spaces, and its help starts further right.
            line += line.size() + 2 <= HelpColumn ? std::string(HelpColumn - line.size(), ' ') : "  ";
            text += Wrapped(line, option.Help);
        }
    }
    // The 8 is the two leading spaces plus the six characters of --help, which belongs to no group
    // and is added by hand.
    text += "\n  " + std::string("--help") + std::string(HelpColumn - 8, ' ') + "show this text and exit\n";
    return text;
}

}  // namespace Base
