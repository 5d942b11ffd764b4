#pragma once
// The character sheet: every character of an asset folder in every card colour, drawn as the cards draw
// them (the picture multiplied by the colour's tint on the card background), and the pre-level
// animations on a few characters. `maivor --character-sheet` shows it.
#include <memory>

#include "core/rules/assets/asset_database.h"
#include "engine/runtime/object.h"

namespace Maivor::App {

// The card background the pictures are drawn on.
inline constexpr std::uint32_t CardBackgroundRgb = 0xEFEBE4;

// A fresh canvas tree; `assets` must outlive it.
std::unique_ptr<Engine::Object> BuildCharacterSheet(const Core::AssetDatabase& assets);

}  // namespace Maivor::App
