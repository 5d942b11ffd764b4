#pragma once
// SameTextSize: texts side by side (a row of toggles, two buttons of a row) at one size. Each shrinks to
// fit its own box (FitText); every frame all of them then take the smallest of those sizes, so a longer
// translation does not leave one of them in smaller print than its neighbours. Allocates nothing per frame.
#include <vector>

#include "engine/runtime/component.h"

namespace Engine {
class Text;
}

namespace Maivor::UI {

class SameTextSize final : public Engine::Component {
  public:
    void Add(Engine::Text& text) { _texts.push_back(&text); }

  protected:
    void LateUpdate() override;

  private:
    std::vector<Engine::Text*> _texts;
};

}  // namespace Maivor::UI
