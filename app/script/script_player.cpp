/*
 * Splits a script into ordered steps and standing answers, then offers both to the performer frame
 * by frame. The ordered steps go first and move along a single index, which stops at a step that
 * has to wait. Standing answers are then tried independently of that index and stay in their list
 * until one fails.
 */
#include "app/script/script_player.h"

#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"

namespace Maivor::App {

ScriptPlayer::ScriptPlayer(InputScript script, StepPerformer perform) : _perform(std::move(perform)) {
    for (ScriptStep& step : script.Steps)
        (step.Standing ? _standing : _script.Steps).push_back(std::move(step));
}

void ScriptPlayer::Update() {
    const double now = Engine::Clock::Time();
    RunSteps(now);
    RunStandingAnswers(now);
}

void ScriptPlayer::RunSteps(double now) {
    // Several due steps can run in one frame: with times 1, 1 and 2 at 1.5 s, the first two run if
    // neither waits. A waiting step returns at once, so no later step overtakes it.
    while (_next < _script.Steps.size() && _script.Steps[_next].Seconds <= now) {
        const ScriptStep& step = _script.Steps[_next];
        const StepOutcome outcome = _perform(step, *this);
        if (outcome.Result == StepOutcome::Kind::Wait) {
            _waitingFor = outcome.WaitingFor;
            return;
        }
        // Cleared so that the closing warning cannot blame the next step for this one's wait.
        _waitingFor = nullptr;
        if (outcome.Result == StepOutcome::Kind::Failed)
            Engine::Log::Error("Script " + DescribeStep(step) + ": " + outcome.Reason);
        else
            Engine::Log::Info("Script " + DescribeStep(step) + " at " + std::to_string(now) + " s");
        ++_next;
    }
}

void ScriptPlayer::RunStandingAnswers(double now) {
    // The loop header does not advance, because erase already returns the following answer.
    for (auto answer = _standing.begin(); answer != _standing.end();) {
        if (answer->Seconds > now) {
            ++answer;
            continue;
        }
        const StepOutcome outcome = _perform(*answer, *this);
        if (outcome.Result == StepOutcome::Kind::Failed) {
            Engine::Log::Error("Script " + DescribeStep(*answer) + ": " + outcome.Reason);
            answer = _standing.erase(answer);
            continue;
        }
        if (outcome.Result == StepOutcome::Kind::Done) {
            ++_standingPresses;
            Engine::Log::Info("Script " + DescribeStep(*answer) + " at " + std::to_string(now) + " s");
        }
        ++answer;
    }
}

void ScriptPlayer::OnDestroy() {
    if (_next < _script.Steps.size())
        Engine::Log::Warning("Script " + DescribeStep(_script.Steps[_next]) + " never ran" +
                             (_waitingFor ? std::string(": it waited for ") + _waitingFor
                                          : std::string(": its time had not come")));
}

}  // namespace Maivor::App
