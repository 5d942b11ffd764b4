/*
 * Works through a queue of steps, one per call, and spends one further call on the activation.
 */
#include "app/startup/common/scene_load_operation.h"

namespace Maivor::Common {

void SceneLoadOperation::AddStep(std::string name, std::function<void()> step) {
    _steps.push_back({std::move(name), std::move(step)});
}

void SceneLoadOperation::Advance() {
    if (_done) return;
    if (_next < _steps.size()) {
        // The index moves first, so a step that throws is not run again.
        Step& step = _steps[_next++];
        step.Run();
        return;
    }
    // With three steps the fourth call gets here. The flag is set before the activation runs, so
    // an activation that throws is not repeated.
    _done = true;
    if (_activation) _activation();
}

float SceneLoadOperation::Progress() const {
    // Avoids dividing by zero.
    if (_steps.empty()) return 1;
    return static_cast<float>(_next) / static_cast<float>(_steps.size());
}

const std::string& SceneLoadOperation::NextStepName() const {
    static const std::string none;
    return _next < _steps.size() ? _steps[_next].Name : none;
}

}  // namespace Maivor::Common
