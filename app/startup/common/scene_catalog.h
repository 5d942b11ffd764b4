#pragma once
// The scenes the app can load by name. A scene is registered with the function that begins loading it
// into the running scene tree; LoadSceneAsync starts such a load.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/startup/common/scene_load_operation.h"
#include "engine/runtime/scene.h"

namespace Maivor::Common {

using SceneLoadBegin = std::function<std::unique_ptr<SceneLoadOperation>(Engine::Scene& scene)>;

void RegisterScene(std::string name, SceneLoadBegin begin);
// Forgets every registered scene (tests).
void ClearScenes();
// The load of a registered scene, or nullptr (and an error logged) for an unknown name.
std::unique_ptr<SceneLoadOperation> LoadSceneAsync(Engine::Scene& scene, std::string_view name);

}  // namespace Maivor::Common
