#pragma once
// Gradient: fills its object's rectangle with a vertical blend from one colour at the top to another at
// the bottom (two triangles with vertex colours, refitted to the laid-out size every frame).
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
    Engine::Triangles& _mesh;
    Engine::Color _top;
    Engine::Color _bottom;
    Engine::Vector2 _size{-1, -1};
};

}  // namespace Maivor::UI
