#pragma once
// The game screen's own pictures (card faces, rings, bulbs, button icons) under assets/ui, drawn in white
// so that an image's tint colours them (the card face is drawn in the card background colour itself, so
// the 48 faces of a table need no tint). Sprites live for the whole run; images point at them.
#include "engine/sdl/sprite_cache.h"

namespace Maivor::UI {

class UiSprites {
  public:
    static const Engine::Sprite& Card();
    static const Engine::Sprite& Ring();
    static const Engine::Sprite& Dot();
    static const Engine::Sprite& Star();
    static const Engine::Sprite& Bulb();
    static const Engine::Sprite& Pause();
    static const Engine::Sprite& Shake();
    static const Engine::Sprite& Sing();
};

}  // namespace Maivor::UI
