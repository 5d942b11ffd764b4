#pragma once
// A scene loaded in the background: its loading is cut into steps, one step each time Advance() is
// called (once a frame), so the frame loop keeps drawing the loading screen meanwhile. After the last
// step Progress() is 1; the next Advance() activates the scene (the switch) and IsDone() becomes true.
//
//   SceneLoadOperation load;
//   load.AddStep("assets", [&] { ... });
//   load.SetActivation([&] { scene.Add(std::move(game)); loading.Destroy(); });
#include <functional>
#include <string>
#include <vector>

namespace Maivor::Common {

class SceneLoadOperation {
  public:
    void AddStep(std::string name, std::function<void()> step);
    void SetActivation(std::function<void()> activation) { _activation = std::move(activation); }

    // Runs the next step, or the activation once every step has run.
    void Advance();
    // The steps run so far as a fraction of all steps (1 when there are none).
    float Progress() const;
    bool IsDone() const { return _done; }
    // The name of the step Advance() runs next (empty once every step ran).
    const std::string& NextStepName() const;

  private:
    struct Step {
        std::string Name;
        std::function<void()> Run;
    };
    std::vector<Step> _steps;
    std::size_t _next = 0;
    std::function<void()> _activation;
    bool _done = false;
};

}  // namespace Maivor::Common
