#pragma once
// ScaleGrid: square grid cells a quarter of the grid's own width, kept every frame so the grid follows
// the screen's width.
#include "engine/runtime/component.h"

namespace Maivor::UI {

class ScaleGrid : public Engine::Component {
  public:
    static constexpr float CellsPerRow = 4;

  protected:
    void Update() override;
};

}  // namespace Maivor::UI
