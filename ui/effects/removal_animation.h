#pragma once
// The animations a cell plays when its card is removed, one per lose verb of the rules ("remove_tap",
// "remove_catch", "remove_pet", "remove_feed", "remove_shake", "remove_sing"). Each is a fresh tree the
// size of a cell: the character ("ParticleBird", an image the cell gives the character's picture and
// colour) and a burst of small pieces ("Pieces", a particle emitter the cell tints in the character's
// colour). The animation runs once, about 1.2 s.
#include <memory>
#include <string_view>

#include "engine/runtime/object.h"

namespace Maivor::UI {

inline constexpr std::string_view ParticleBirdName = "ParticleBird";
inline constexpr std::string_view RemovalPiecesName = "Pieces";

// The named animation for a cell of side `size`; nullptr for a name it does not know.
std::unique_ptr<Engine::Object> BuildRemovalAnimation(std::string_view name, float size);

}  // namespace Maivor::UI
