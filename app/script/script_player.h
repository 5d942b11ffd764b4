#pragma once
// Plays an input script (input_script.h) into the running game, one step after the other: a step runs in
// the first frame whose game time has reached its time and in which its target can take it. A press or a
// typed text waits while its window is not the one in front or is being hidden, just as a player's tap
// would have no effect then; a tap on the grid waits for the game screen. The log names every step it
// runs, and every step it cannot run (an unknown window, handler or field) as an error with its line.
// A step still waiting when the player goes is logged as a warning, so a script that stalls says where.
// Standing answers ("always press") stand beside the steps: from their time on, each is tried every frame
// after the steps and pressed whenever its window can take it (the game's windows take one a showing:
// screen_script_binding.h); one that cannot run is logged once and dropped. They keep a long unattended run
// going through windows that come at no fixed point.
#include <functional>
#include <string>
#include <vector>

#include "app/script/input_script.h"
#include "engine/runtime/component.h"

namespace Maivor::App {

// What a step did this frame. A waiting step is tried again every frame, so what it waits for is a fixed
// text (the step itself names its window and handler): waiting builds no strings.
struct StepOutcome {
    enum class Kind { Done, Wait, Failed };
    Kind Result = Kind::Done;
    const char* WaitingFor = "";  // Wait: what it waits for
    std::string Reason;           // Failed: what is wrong

    static StepOutcome Done() { return {}; }
    static StepOutcome Wait(const char* waitingFor) { return {Kind::Wait, waitingFor, {}}; }
    static StepOutcome Failed(std::string reason) { return {Kind::Failed, "", std::move(reason)}; }
};

// Carries out one step on the game's windows (screen_script_binding.h is the game's); it is handed the
// player, for the scene's input.
using StepPerformer = std::function<StepOutcome(const ScriptStep&, Engine::Component& player)>;

class ScriptPlayer final : public Engine::Component {
  public:
    ScriptPlayer(InputScript script, StepPerformer perform);

    // Steps run so far (done or failed); standing answers are not counted.
    std::size_t StepsRun() const { return _next; }
    bool Finished() const { return _next >= _script.Steps.size(); }
    // Presses made by standing answers so far.
    std::size_t StandingPresses() const { return _standingPresses; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void RunSteps(double now);
    void RunStandingAnswers(double now);

    InputScript _script;                // the steps, in order, without the standing answers
    std::vector<ScriptStep> _standing;  // the standing answers still in force
    StepPerformer _perform;
    std::size_t _next = 0;
    std::size_t _standingPresses = 0;
    const char* _waitingFor = nullptr;  // what the next step waited for in its last try; null: none
};

}  // namespace Maivor::App
