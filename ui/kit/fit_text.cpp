#include "ui/kit/fit_text.h"

#include <algorithm>

#include "engine/runtime/object.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"

namespace Maivor::UI {

void FitText::LateUpdate() {
    const float width = Engine::RectTransform::Of(GetObject()).Size().X;
    if (width != _fittedWidth || _text.Content() != _fitted) Refit();
}

void FitText::Refit() {
    const float width = Engine::RectTransform::Of(GetObject()).Size().X;
    _fitted = _text.Content();
    _fittedWidth = width;
    _text.SetFontSize(_size);
    const float wanted = _text.PreferredWidth();
    if (width <= 0 || wanted <= width) return;
    _text.SetFontSize(_size * std::max(MinimumShare, width / wanted));
}

}  // namespace Maivor::UI
