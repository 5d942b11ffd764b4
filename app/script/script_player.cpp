#include "app/script/script_player.h"

#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"

namespace Maivor::App {

void ScriptPlayer::Update() {
    const double now = Engine::Clock::Time();
    while (_next < _script.Steps.size() && _script.Steps[_next].Seconds <= now) {
        const ScriptStep& step = _script.Steps[_next];
        const StepOutcome outcome = _perform(step, *this);
        if (outcome.Result == StepOutcome::Kind::Wait) {
            _waitingFor = outcome.Reason;
            return;
        }
        _waitingFor.clear();
        if (outcome.Result == StepOutcome::Kind::Failed)
            Engine::Log::Error("Script " + DescribeStep(step) + ": " + outcome.Reason);
        else
            Engine::Log::Info("Script " + DescribeStep(step) + " at " + std::to_string(now) + " s");
        ++_next;
    }
}

void ScriptPlayer::OnDestroy() {
    if (_next < _script.Steps.size())
        Engine::Log::Warning("Script " + DescribeStep(_script.Steps[_next]) + " never ran" +
                             (_waitingFor.empty() ? std::string(": its time had not come")
                                                  : ": it waited for " + _waitingFor));
}

}  // namespace Maivor::App
