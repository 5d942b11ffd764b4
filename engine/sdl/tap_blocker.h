#pragma once
// TapBlocker: an invisible graphic that takes presses over its whole rectangle, so what lies under it
// cannot be tapped (a popup's dimmer, a screen that must not be touched during a transition). Unlike a
// fully transparent image, which lets presses through, it is hit while it is active and enabled; a canvas
// group at alpha 0 or with BlocksRaycasts off above it still turns it off. A press on it goes to the
// nearest pointer handler above it (a dimmer's Button closes its popup), or nowhere.
#include "engine/sdl/graphic.h"

namespace Engine {

class TapBlocker : public Graphic {
  public:
    bool HitWhenTransparent() const override { return true; }
    void Draw(const DrawContext&) override {}
};

}  // namespace Engine
