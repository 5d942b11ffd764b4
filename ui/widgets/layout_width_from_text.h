#pragma once
// LayoutWidthFromText: makes a layout element as wide as its text needs plus a fixed margin (a pill that
// fits its label in every language). It measures when it starts and whenever it is enabled.
#include "engine/runtime/component.h"

namespace Engine {
class Text;
class LayoutElement;
}  // namespace Engine

namespace Maivor::UI {

class LayoutWidthFromText : public Engine::Component {
  public:
    LayoutWidthFromText(Engine::Text* text, Engine::LayoutElement* element, float emptyWidth)
        : _text(text), _element(element), _emptyWidth(emptyWidth) {}
    void Measure();

  protected:
    void Start() override { Measure(); }
    void OnEnable() override { Measure(); }

  private:
    Engine::Text* _text;
    Engine::LayoutElement* _element;
    float _emptyWidth;
};

}  // namespace Maivor::UI
