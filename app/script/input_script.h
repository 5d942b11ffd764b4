#pragma once
// A script of player input for tests and demos (--script FILE). One step per line, at a time in seconds
// of game time from the start of the run:
//   SECONDS press "WINDOW NAME" HANDLER [ARGUMENT]   the named handler of a shown window's button, as a tap
//   SECONDS type "WINDOW NAME" FIELD TEXT            TEXT (the rest of the line) into the window's text input
//   SECONDS tap X Y                                  the cell at column X, row Y of the game grid
//   SECONDS key back                                 the back key
//   SECONDS shake                                    a shake of the phone
//   SECONDS always press "WINDOW NAME" HANDLER [ARGUMENT]
//                                                    a standing answer: from SECONDS on, the press is made
//                                                    whenever that window can take it, beside the steps
// Blank lines and lines starting with '#' are skipped. Times never go backwards: the steps run in order,
// and a step waits (ScriptPlayer) until its window can take it, so the next step's time counts from the
// start of the run, not from the step before.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace Maivor::App {

enum class ScriptStepKind { Press, Type, Tap, BackKey, Shake };

struct ScriptStep {
    int Line = 0;  // 1-based line of the script, for the log
    double Seconds = 0;
    ScriptStepKind Kind = ScriptStepKind::Press;
    std::string Window;     // Press, Type
    std::string Handler;    // Press: the handler's name; Type: the text input's name
    std::string Argument;   // Press: the handler's argument (may be empty); Type: the text
    int X = 0, Y = 0;       // Tap
    bool Standing = false;  // Press: "always press", made each time its window can take it

    bool operator==(const ScriptStep&) const = default;
};

struct InputScript {
    std::vector<ScriptStep> Steps;
};

// Every fault of the text, one line each ("line 3: ..."), in one error; `origin` names the file in it.
Base::Result<InputScript> ParseInputScript(std::string_view text, std::string_view origin);
Base::Result<InputScript> ReadInputScript(const std::string& file);

// "line 4 (2.5 press "Pre Level" StartClick)": how the log names a step.
std::string DescribeStep(const ScriptStep& step);

}  // namespace Maivor::App
