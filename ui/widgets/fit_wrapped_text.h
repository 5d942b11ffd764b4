#pragma once
// FitWrappedText: keeps a wrapped text of several lines inside its box by shrinking its font size, down to
// MinimumShare of the size it was given, when the text (a long reason, a translation longer than the
// English one) would otherwise run out of the box onto what lies below or above it. It checks whenever
// the text or the box size changes.
#include <string>

#include "engine/runtime/component.h"
#include "engine/sdl/rect_transform.h"

namespace Engine {
class Text;
}

namespace Maivor::UI {

class FitWrappedText : public Engine::Component {
  public:
    static constexpr float MinimumShare = 0.5f;

    FitWrappedText(Engine::Text& text, float size) : _text(text), _size(size) {}
    void Refit();

  protected:
    void OnEnable() override { Refit(); }
    void LateUpdate() override;

  private:
    Engine::Text& _text;
    float _size;
    std::string _fitted;
    Engine::Vector2 _fittedBox{-1, -1};
};

}  // namespace Maivor::UI
