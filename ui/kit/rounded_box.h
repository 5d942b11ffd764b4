#pragma once
// RoundedBox: a filled rectangle with rounded corners that stretches to any size without distorting its
// corners: four quarter discs (pictures, so their edges are smooth) and three plain strips between them,
// none overlapping, so a translucent box is evenly translucent. The radius must be at most half the box's
// smaller side (a pill when it is exactly half the height).
#include <array>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class Image;
}

namespace Maivor::UI {

class RoundedBox : public Engine::Component {
  public:
    // Adds the box as a child of parent that fills it; the pieces take presses when raycast is on.
    static RoundedBox& AddTo(Engine::Object& parent, float radius, Engine::Color color, bool raycast = true,
                             const char* name = "Box");

    Engine::Color Color() const { return _color; }
    void SetColor(Engine::Color color);

  protected:
    // A pill has no middle strip: one of no height would still be drawn as a hairline.
    void LateUpdate() override;

  private:
    std::array<Engine::Image*, 7> _pieces{};
    float _radius = 0;
    Engine::Color _color;
};

}  // namespace Maivor::UI
