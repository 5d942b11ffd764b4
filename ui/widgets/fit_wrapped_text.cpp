#include "ui/widgets/fit_wrapped_text.h"

#include "engine/runtime/object.h"
#include "engine/sdl/text.h"

namespace Maivor::UI {

namespace {

// Each try takes this share off the size of the one before.
constexpr float ShrinkStep = 0.92f;

}  // namespace

void FitWrappedText::LateUpdate() {
    const Engine::Vector2 box = Engine::RectTransform::Of(GetObject()).Size();
    if (box.X != _fittedBox.X || box.Y != _fittedBox.Y || _text.Content() != _fitted) Refit();
}

void FitWrappedText::Refit() {
    const Engine::Vector2 box = Engine::RectTransform::Of(GetObject()).Size();
    _fitted = _text.Content();
    _fittedBox = box;
    _text.SetFontSize(_size);
    if (box.X <= 0 || box.Y <= 0 || _fitted.empty()) return;
    // Laid out in reference units (one pixel per unit): the box and the font size are in the same units.
    float size = _size;
    while (_text.LayoutFor(box.X, box.Y, 1).Height > box.Y && size * ShrinkStep >= _size * MinimumShare) {
        size *= ShrinkStep;
        _text.SetFontSize(size);
    }
}

}  // namespace Maivor::UI
