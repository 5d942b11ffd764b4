#pragma once
// TransformBinder: keeps its object centred on another object (an anchor elsewhere in the tree), so an
// element drawn in a front layer follows one that a layout or an animation moves. It follows in Update
// and again in LateUpdate, after the animations of the frame.
#include "engine/runtime/component.h"

namespace Engine {
class RectTransform;
}

namespace Maivor::UI {

class TransformBinder : public Engine::Component {
  public:
    void SetAnchor(Engine::RectTransform* anchor) { _anchorTransform = anchor; }
    void Follow();

  protected:
    void Update() override { Follow(); }
    void LateUpdate() override { Follow(); }

  private:
    Engine::RectTransform* _anchorTransform = nullptr;
};

}  // namespace Maivor::UI
