#pragma once
// FitText: keeps a text inside its box by shrinking its font size when the text (a title, a button's
// label, a long reason, a translation longer than the English one) would not fit otherwise:
//   One line  the line must not be wider than the box: the size shrinks in proportion, down to
//             OneLineMinimumShare of the size it was given
//   Wrapped   the lines must not run out of the box's height onto what lies below or above it: the size
//             shrinks in steps, down to WrappedMinimumShare of the size it was given
// It checks whenever the text or the box changes. A check allocates nothing once the text's layouts
// have grown to the longest text shown.
#include <cstdint>

#include "engine/runtime/component.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class Text;
}

namespace Maivor::UI {

class FitText : public Engine::Component {
  public:
    enum class Lines { One, Wrapped };
    static constexpr float OneLineMinimumShare = 0.6f;
    static constexpr float WrappedMinimumShare = 0.5f;

    FitText(Engine::Text& text, float size, Lines lines = Lines::One)
        : _text(text), _size(size), _lines(lines) {}
    void Refit();
    // The size it shrinks from.
    void SetSize(float size) {
        _size = size;
        Refit();
    }
    // The least share of that size it shrinks to.
    float MinimumShare() const { return _lines == Lines::One ? OneLineMinimumShare : WrappedMinimumShare; }

  protected:
    void OnEnable() override { Refit(); }
    void LateUpdate() override;

  private:
    Engine::Text& _text;
    float _size;
    Lines _lines;
    std::uint64_t _fittedContent = 0;  // the text's content serial when last fitted
    Engine::Vector2 _fittedBox{-1, -1};
};

}  // namespace Maivor::UI
