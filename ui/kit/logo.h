#pragma once
// The game's logo where the main menu shows it, near the top of the safe area. The loading scene shows it
// at the same place and size, so the main menu takes over from it without the logo moving.
#include <memory>

#include "engine/runtime/object.h"

namespace Maivor::UI {

// The logo's place below the safe area's top, in reference units.
inline constexpr float MenuLogoTop = 170;
inline constexpr float MenuLogoWidth = 800;
inline constexpr float MenuLogoHeight = 256;

// The logo picture (object "Logo"), placed for a parent that fills the safe area.
std::unique_ptr<Engine::Object> MenuLogo();

}  // namespace Maivor::UI
