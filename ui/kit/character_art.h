#pragma once
// Characters as pictures: a character's art (its icon's Sprite, a path under the asset folder) tinted in
// one of the card colours, as the cards show it.
#include <memory>
#include <string_view>

#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"
#include "ui/kit/place.h"

namespace Maivor::Core {
class CardIcon;
class CardColor;
}  // namespace Maivor::Core

namespace Maivor::UI {

Engine::Color ToColor(const Core::CardColor& color);
// The character's picture, aspect kept; with no colour it stays white.
std::unique_ptr<Engine::Object> CharacterPicture(const Core::CardIcon& icon, const Core::CardColor* color,
                                                 const Place& place);
struct Theme;

// A round token in the surface colour with a soft shadow, carrying a character picture (the child named
// "Character", inset by insetShare of the token's size on every side); empty until one is set.
std::unique_ptr<Engine::Object> CharacterToken(const Theme& theme, const Place& place,
                                               float insetShare = 0.12f);
// Shows the character on a token made by CharacterToken, tinted in color (white without one); no icon (or
// one without art) hides the token.
void SetTokenCharacter(Engine::Object& token, const Core::CardIcon* icon, const Core::CardColor* color);
// The same by asset names, from the game's assets (GameAssets); nothing is shown while they are not set.
void SetTokenCharacter(Engine::Object& token, std::string_view iconName, std::string_view colorName);

// Makes a picture bob up by `height` units and back every `period` seconds (unscaled time, so it lives on
// in a paused game's menus too). Neighbours with different periods never move in step.
void AddBobbing(Engine::Object& picture, float height, float period);

}  // namespace Maivor::UI
