#pragma once
// CanvasGroup: opacity and interactivity for a whole subtree. Alphas of nested groups multiply; a
// subtree at alpha 0 is neither drawn nor hit. BlocksRaycasts off lets presses through the subtree;
// Interactable off makes its selectables ignore presses and draws them as disabled (from the canvas's
// next layout on, so in the frame it changed).
#include "engine/runtime/component.h"
#include "engine/runtime/object.h"

namespace Engine {

class CanvasGroup : public Component {
  public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }

    // Whether every enabled group from object up to the root lets its selectables act.
    static bool AllowsInteraction(const Object& object);

  private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

// RectMask: the subtree is drawn and hit only inside this object's rectangle (scroll view viewports).
class RectMask : public Component {};

}  // namespace Engine
