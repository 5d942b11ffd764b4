#include "ui/kit/fit_text.h"

#include <algorithm>

#include "engine/runtime/object.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"

namespace Maivor::UI {

namespace {

// Each try of a wrapped text takes this share off the size of the one before.
constexpr float ShrinkStep = 0.92f;

}  // namespace

void FitText::LateUpdate() {
    const Engine::Vector2 box = Engine::RectTransform::Of(GetObject()).Size();
    // A line depends on the box's width only.
    const bool boxChanged = box.X != _fittedBox.X || (_lines == Lines::Wrapped && box.Y != _fittedBox.Y);
    if (boxChanged || _text.ContentSerial() != _fittedContent) Refit();
}

void FitText::Refit() {
    const Engine::Vector2 box = Engine::RectTransform::Of(GetObject()).Size();
    _fittedContent = _text.ContentSerial();
    _fittedBox = box;
    _text.SetFontSize(_size);
    if (_lines == Lines::One) {
        const float wanted = _text.PreferredWidth();
        if (box.X <= 0 || wanted <= box.X) return;
        _text.SetFontSize(_size * std::max(OneLineMinimumShare, box.X / wanted));
        return;
    }
    if (box.X <= 0 || box.Y <= 0 || _text.Content().empty()) return;
    // Laid out in reference units (one pixel per unit): the box and the font size are in the same units.
    float size = _size;
    while (_text.LayoutFor(box.X, box.Y, 1).Height > box.Y &&
           size * ShrinkStep >= _size * WrappedMinimumShare) {
        size *= ShrinkStep;
        _text.SetFontSize(size);
    }
}

}  // namespace Maivor::UI
