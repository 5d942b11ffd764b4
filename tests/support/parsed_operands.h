#pragma once
// One option group parsed the way a program parses its command line: the operands left over, or the
// error line. The group's targets receive the values.
#include <string>
#include <vector>

#include "base/option_table.h"

namespace TestSupport {

struct ParsedOperands {
    std::vector<std::string> Rest;
    std::string Error;
    bool Ok() const { return Error.empty(); }
};

inline ParsedOperands ParseWithGroup(Base::OptionGroup group, const std::vector<std::string>& arguments) {
    Base::OptionTable table("usage: program [options]");
    table.AcceptOperands(true);
    table.Add(std::move(group));
    ParsedOperands parsed;
    if (const auto line = table.Parse(arguments))
        parsed.Rest = line->Operands;
    else
        parsed.Error = line.Error();
    return parsed;
}

}  // namespace TestSupport
