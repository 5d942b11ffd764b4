#pragma once
// The game scene's first screen until the screen manager shows the main menu: the game's name, the build
// and server from the app profile, the current language, and the characters in their pre-level
// animations.
#include <memory>

#include "app/startup/utility/app_version_profile.h"
#include "core/rules/assets/asset_database.h"
#include "engine/runtime/object.h"

namespace Maivor::App {

std::unique_ptr<Engine::Object> BuildHomePlaceholder(const Core::AssetDatabase& assets,
                                                     const Denovra::Utility::AppVersionProfile& profile);

}  // namespace Maivor::App
