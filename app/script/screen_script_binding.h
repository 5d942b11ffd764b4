#pragma once
// Carries out the steps of an input script (input_script.h) on the game's windows, the way a player's
// input would reach them:
//   press  the button of the window in front (the popup on display, else the current screen) whose named
//          handler is "Class.HANDLER" or, with an argument, "Class.HANDLER ARGUMENT"; it runs every handler
//          of that button, as a tap does (analytics included)
//   type   the value of the window's text input whose object is named FIELD
//   tap    the click handler of the game grid's cell at (X, Y)
//   key back  the back key of this frame;  shake  the phone shaken for a third of a second
// A step waits while its window is not in front, is being hidden, or its button or field is not shown;
// a standing answer also waits once a press has taken its window away, until the window is shown again.
// A step fails for a window, handler, field or cell that does not exist.
#include "app/script/script_player.h"

namespace Engine {
class Object;
}

namespace Maivor::App {

StepOutcome PerformScriptStep(const ScriptStep& step, Engine::Component& player);

// Whether a button's handler name answers a script's HANDLER [ARGUMENT] ("YesNoPopup.Click true" answers
// Click true; "MainScreen.StartClick" answers StartClick).
bool HandlerAnswers(std::string_view handlerName, std::string_view handler, std::string_view argument);

}  // namespace Maivor::App
