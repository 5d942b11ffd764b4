#pragma once
// The loading scene's one job: load the scene "Game" in the background, filling the progress bar every
// frame until the load reports done. The load's activation replaces the loading scene.
#include <memory>

#include "app/startup/common/loading_progress_bar.h"
#include "app/startup/common/scene_load_operation.h"
#include "engine/runtime/component.h"

namespace Maivor::Common {

class GameLoader : public Engine::Component {
  public:
    static constexpr const char* GameSceneName = "Game";

    explicit GameLoader(LoadingProgressBar* progressBar) : _progressBar(progressBar) {}

    const SceneLoadOperation* Operation() const { return _operation.get(); }

  protected:
    void Start() override;
    void Update() override;

  private:
    Engine::Routine Load();

    LoadingProgressBar* _progressBar;
    std::unique_ptr<SceneLoadOperation> _operation;
};

}  // namespace Maivor::Common
