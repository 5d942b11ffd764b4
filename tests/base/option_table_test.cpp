// The command-line reader every program uses: a table of command lines over one small table of options.
#include "base/option_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "base/parse_number.h"

namespace {

// What a command line did to the fixture's targets, in one comparable line.
struct Read {
    // The defaults are what an empty command line leaves behind, so a plain Read{} is the expected
    // result for no arguments.
    bool Quiet = false;
    std::optional<std::string> Name;
    std::optional<int> Count;
    std::vector<std::string> Operands;
    bool Help = false;
    // Compares all members, so an expectation also fails when a line sets something it should have
    // left alone.
    bool operator==(const Read&) const = default;
};

// Holds a table whose options write into the read member. The options refer to that member and two
// lambdas capture this, so a Fixture has to stay where it was built and must not be copied or
// moved. Nothing resets the targets between two calls of Parse.
struct Fixture {
    Read read;
    Base::OptionTable table{"usage: tool [options] [FILE...]"};

    explicit Fixture(bool operands) {
        table.AcceptOperands(operands);
        table.Add({"output",
                   {Base::Flag("--quiet", "print nothing", read.Quiet),
                    Base::Text("--name", "NAME", "the name to use", read.Name)}});
        // The handler states what is wrong with the value and the table puts the option's name in
        // front: for the value 0 the caller sees "--count: expects a whole number, 1 or more, not
        // '0'".
        table.Add({"counting",
                   {Base::Value("--count", "N", "how many, 1 or more",
                                [this](const std::string& value) -> Base::Result<void> {
                                    const auto number = Base::ParseNumber<int>(value);
                                    // The test for a failed parse has to come first, because the
                                    // right-hand side dereferences the number.
                                    if (!number || *number < 1)
                                        return Base::Fail("expects a whole number, 1 or more, not '" + value +
                                                          "'");
                                    // A plain assignment is what lets the last of a repeated
                                    // option win: with "--count 2 --count=5" the 2 is overwritten
                                    // by 5.
                                    read.Count = number;
                                    return Base::Success();
                                })
                        .Needing("a number")},
                   [this]() -> Base::Result<void> {
                       // This check belongs to the whole group, not to one option, so its text
                       // reaches the caller without an option name in front. It needs the targets
                       // of both options to be filled already.
                       if (read.Quiet && read.Count) return Base::Fail("--quiet and --count: choose one");
                       return Base::Success();
                   }});
    }

    // The read targets, or the error line.
    std::variant<Read, std::string> Parse(const std::vector<std::string>& arguments) {
        const auto line = table.Parse(arguments);
        if (!line) return line.Error();
        // Operands and the request for help come back in the parsed line, while option values
        // arrive through the targets.
        read.Operands = line->Operands;
        read.Help = line->HelpAsked;
        return read;
    }
};

// Builds an expectation from the defaults, so a case names just the members it expects to differ.
Read With(std::function<void(Read&)> set) {
    Read read;
    set(read);
    return read;
}

TEST(OptionTableTest, ReadsEveryFormAndRefusesWhatIsWrongWithOneLine) {
    struct Case {
        std::vector<std::string> Arguments;
        // A case expects either targets or an error text, never both: a refused line yields its
        // error whatever was already stored.
        std::variant<Read, std::string> Expected;
    };
    const Case cases[] = {
        {{}, Read{}},
        {{"--quiet"}, With([](Read& r) { r.Quiet = true; })},
        {{"--name", "ann"}, With([](Read& r) { r.Name = "ann"; })},
        {{"--name=ann"}, With([](Read& r) { r.Name = "ann"; })},
        {{"--name=a=b"}, With([](Read& r) { r.Name = "a=b"; })},
        // The argument after an option with a value is its value, dashes or not.
        {{"--name", "--quiet"}, With([](Read& r) { r.Name = "--quiet"; })},
        // The last of a repeated option wins.
        {{"--count", "2", "--count=5"}, With([](Read& r) { r.Count = 5; })},
        {{"a", "--quiet", "b"}, With([](Read& r) {
             r.Quiet = true;
             r.Operands = {"a", "b"};
         })},
        // A lone dash and a negative number are operands.
        {{"-", "-5"}, With([](Read& r) {
             r.Operands = {"-", "-5"};
         })},
        // After "--" nothing is an option, not even --help.
        {{"--", "--count", "x", "--help"}, With([](Read& r) {
             r.Operands = {"--count", "x", "--help"};
         })},
        // Help is answered whatever else the line holds.
        {{"--count", "x", "-h"}, With([](Read& r) { r.Help = true; })},
        {{"--nope", "--help"}, With([](Read& r) { r.Help = true; })},
        {{"--count"}, "--count: needs a number"},
        {{"--name"}, "--name: needs a value"},
        {{"--name="}, "--name: needs a value, not an empty text"},
        {{"--count", "0"}, "--count: expects a whole number, 1 or more, not '0'"},
        {{"--count=1.5"}, "--count: expects a whole number, 1 or more, not '1.5'"},
        {{"--quiet=yes"}, "--quiet: takes no value"},
        {{"--quit"}, "unknown option --quit; --help lists the options"},
        {{"--quit=1"}, "unknown option --quit; --help lists the options"},
        {{"--quiet", "--count", "3"}, "--quiet and --count: choose one"},
    };
    for (const Case& c : cases) {
        std::string line;
        // The joined arguments serve as the trace text, so a failure shows which command line it
        // belongs to.
        for (const auto& argument : c.Arguments) line += argument + " ";
        SCOPED_TRACE(line);
        // A new fixture per case keeps targets from leaking. A Quiet left over from one case would
        // make a later "--count" fail the group's check.
        Fixture fixture(true);
        EXPECT_EQ(fixture.Parse(c.Arguments), c.Expected);
    }
}

TEST(OptionTableTest, OperandsAreRefusedUnlessTheProgramTakesThem) {
    Fixture fixture(false);
    EXPECT_EQ(fixture.Parse({"--quiet", "file"}),
              (std::variant<Read, std::string>("unexpected argument 'file'")));
    // The double dash turns --quiet into an operand, and the refusal of operands still applies to
    // it.
    EXPECT_EQ(fixture.Parse({"--", "--quiet"}),
              (std::variant<Read, std::string>("unexpected argument '--quiet'")));
}

TEST(OptionTableTest, TheProgramsNameIsNotAnArgument) {
    Fixture fixture(false);
    // Operands are refused here, so reading "tool" as an argument would make the parse fail. The
    // count of 3 passed below includes that name.
    const char* argv[] = {"tool", "--count", "4"};
    const auto line = fixture.table.Parse(3, argv);
    ASSERT_TRUE(line) << line.Error();
    EXPECT_EQ(fixture.read.Count, 4);
}

TEST(OptionTableTest, HelpListsEveryGroupWithItsOptions) {
    Fixture fixture(true);
    // Help texts start at column 28: two spaces, the option with its value name, then padding. For
    // "  --quiet" that is 9 characters and 19 spaces.
    EXPECT_EQ(fixture.table.Help(),
              "usage: tool [options] [FILE...]\n"
              "\n"
              "output:\n"
              "  --quiet                   print nothing\n"
              "  --name NAME               the name to use\n"
              "\n"
              "counting:\n"
              "  --count N                 how many, 1 or more\n"
              "\n"
              "  --help                    show this text and exit\n");
}

TEST(OptionTableTest, LongHelpLinesWrapUnderTheHelpColumn) {
    bool flag = false;
    Base::OptionTable table("usage: tool");
    std::string help;
    // The numbered words make a lost or swapped word visible. They come to 199 characters with
    // their spaces, and a line of 110 has room for 82 after the column, so at least three lines
    // are needed.
    for (int word = 0; word < 30; ++word) help += (word ? " word" : "word") + std::to_string(word);
    table.Add({"long", {Base::Flag("--flag", help, flag)}});
    const std::string text = table.Help();
    std::string rejoined;
    bool first = true;
    // Walks the rows of the flag up to the blank line before --help. The end found there is the
    // newline closing the last row, so stepping past it ends the loop.
    for (std::size_t at = text.find("  --flag"); at < text.find("\n\n  --help");) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        EXPECT_LE(line.size(), 110u) << line;
        EXPECT_EQ(line.substr(0, 28), first ? "  --flag" + std::string(20, ' ') : std::string(28, ' '));
        // Joining with one space restores the text only if lines break at spaces and drop just
        // that space.
        rejoined += (first ? "" : " ") + line.substr(28);
        first = false;
        at = end + 1;
    }
    // Guards against a loop that never ran, which would have checked no line at all.
    EXPECT_FALSE(first);
    EXPECT_EQ(rejoined, help);
}

TEST(ParseNumberTest, ReadsTheWholeTextOrNothing) {
    EXPECT_EQ(Base::ParseNumber<int>("42"), 42);
    EXPECT_EQ(Base::ParseNumber<int>("-7"), -7);
    EXPECT_EQ(Base::ParseNumber<double>("0.25"), 0.25);
    // Surrounding blanks, trailing letters, a leading plus and a hex prefix are refused, not
    // skipped or partly read.
    for (const char* bad : {"", " 1", "1 ", "1x", "+1", "0x10"})
        EXPECT_FALSE(Base::ParseNumber<int>(bad)) << bad;
    EXPECT_FALSE(Base::ParseNumber<int>("99999999999"));
    EXPECT_FALSE(Base::ParseNumber<unsigned>("-1"));
    // Infinity and not-a-number are refused by name, and 1e999 because it lies beyond the range of
    // float.
    for (const char* bad : {"inf", "nan", "1e999"}) EXPECT_FALSE(Base::ParseNumber<float>(bad)) << bad;
}

}  // namespace
