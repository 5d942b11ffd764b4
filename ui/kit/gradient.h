#pragma once
// Gradient: fills its object's rectangle with a vertical blend from one colour at the top to another at
// the bottom (a grid of triangles with vertex colours, refitted when the laid-out size changes).
#include "engine/runtime/component.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class Triangles;
}

namespace Maivor::UI {

class Gradient : public Engine::Component {
  public:
    Gradient(Engine::Triangles& mesh, Engine::Color top, Engine::Color bottom)
        : _mesh(mesh), _top(top), _bottom(bottom) {}

    void Refresh();

  protected:
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

  private:
    // Cells of at most 135 × 120 units on a 1080 × 1920 canvas.
    static constexpr int Columns = 8;
    static constexpr int Rows = 16;
    Engine::Triangles& _mesh;
    Engine::Color _top;
    Engine::Color _bottom;
    Engine::Vector2 _size{-1, -1};
};

}  // namespace Maivor::UI
