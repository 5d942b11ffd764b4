#include "app/startup/common/game_loader.h"

#include "app/startup/common/scene_catalog.h"
#include "engine/runtime/object.h"

namespace Maivor::Common {

void GameLoader::Start() {
    _operation = LoadSceneAsync(*GetObject().GetScene(), GameSceneName);
    if (_operation) StartRoutine(Load());
}

// The background part of the load: one step a frame, before the routines read the progress.
void GameLoader::Update() {
    if (_operation) _operation->Advance();
}

Engine::Routine GameLoader::Load() {
    while (!_operation->IsDone()) {
        _progressBar->SetValue(_operation->Progress());
        co_await NextFrame();
    }
}

}  // namespace Maivor::Common
