#pragma once
// Gradient: fills its element's rectangle with a vertical blend from one colour at the top to another at
// the bottom, each row of pixels in the colour at its middle (rows of one colour in one rectangle), times
// the element's colour. Plain fills: the software renderer fills a solid row many times faster than it
// fills vertex-coloured triangles of the same blend.
#include "engine/sdl/graphic.h"

namespace Engine {

class Gradient : public Graphic {
  public:
    Gradient(Color top, Color bottom) : _top(top), _bottom(bottom) { SetRaycastTarget(false); }

    void Draw(const DrawContext& context) override;

  private:
    Color _top;
    Color _bottom;
};

}  // namespace Engine
