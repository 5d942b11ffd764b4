#pragma once
// FitText: keeps a one-line text inside its box by shrinking its font size, down to MinimumShare of the
// size it was given, when the text (a title, a button's label, a translation longer than the English
// one) would not fit otherwise. It checks whenever the text or the box width changes.
#include <string>

#include "engine/runtime/component.h"

namespace Engine {
class Text;
}

namespace Maivor::UI {

class FitText : public Engine::Component {
  public:
    static constexpr float MinimumShare = 0.6f;

    FitText(Engine::Text& text, float size) : _text(text), _size(size) {}
    void Refit();
    // The size it shrinks from.
    void SetSize(float size) {
        _size = size;
        Refit();
    }

  protected:
    void OnEnable() override { Refit(); }
    void LateUpdate() override;

  private:
    Engine::Text& _text;
    float _size;
    std::string _fitted;
    float _fittedWidth = -1;
};

}  // namespace Maivor::UI
