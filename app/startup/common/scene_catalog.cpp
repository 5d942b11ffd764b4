/*
 * Keeps one table for the whole process from scene name to the function that begins its load,
 * which a lookup by name then calls.
 */
#include "app/startup/common/scene_catalog.h"

#include <map>

#include "engine/runtime/log.h"

namespace Maivor::Common {
namespace {

// Created on first use, so it exists whenever a scene is registered.
std::map<std::string, SceneLoadBegin, std::less<>>& Scenes() {
    static std::map<std::string, SceneLoadBegin, std::less<>> scenes;
    return scenes;
}

}  // namespace

void RegisterScene(std::string name, SceneLoadBegin begin) {
    // Registering a name again replaces its earlier function.
    Scenes()[std::move(name)] = std::move(begin);
}

void ClearScenes() {
    Scenes().clear();
}

std::unique_ptr<SceneLoadOperation> LoadSceneAsync(Engine::Scene& scene, std::string_view name) {
    const auto found = Scenes().find(name);
    if (found == Scenes().end()) {
        Engine::Log::Error("Scene not found: " + std::string(name));
        return nullptr;
    }
    return found->second(scene);
}

}  // namespace Maivor::Common
