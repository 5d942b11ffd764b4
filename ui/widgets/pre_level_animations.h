#pragma once
// The pre-level animations of the characters: small animated templates that show a character picture on
// the screen before a round, one looping clip each.
//   "idle"    breathes: a slow squash and stretch on the ground
//   "bounce"  hops and lands with a squash
//   "turn"    turns round on the spot (narrows to its edge and widens again), then rests
// A template is a fresh object tree: a holder with the Animator, and the character image inside it,
// standing on the holder's bottom edge.
#include <array>
#include <memory>
#include <string_view>

#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"
#include "engine/sdl/sprite_cache.h"

namespace Maivor::UI {

inline constexpr std::array<std::string_view, 3> PreLevelAnimationNames = {"idle", "bounce", "turn"};

bool IsPreLevelAnimation(std::string_view name);

// The template of the named animation around `sprite` (not owned), tinted; an unknown name gives the
// still picture (and logs an error).
std::unique_ptr<Engine::Object> BuildPreLevelAnimation(std::string_view animation,
                                                       const Engine::Sprite* sprite, Engine::Color tint,
                                                       const Engine::Rect& rect);

}  // namespace Maivor::UI
