#pragma once
// The loading scene: the game's name and a progress bar on a canvas, with the GameLoader that loads the
// game scene and is replaced by it.
#include <memory>

#include "engine/runtime/object.h"

namespace Maivor::Common {

inline constexpr const char* LoadingSceneName = "Loading";

std::unique_ptr<Engine::Object> BuildLoadingScene();

}  // namespace Maivor::Common
