/*
 * Sums the text's preferred width and the margin into MinWidth; a missing pointer changes nothing.
 */
#include "ui/widgets/layout_width_from_text.h"

#include "engine/sdl/layout.h"
#include "engine/sdl/text.h"

namespace Maivor::UI {

void LayoutWidthFromText::Measure() {
    if (_text && _element) _element->MinWidth = _text->PreferredWidth() + _emptyWidth;
}

}  // namespace Maivor::UI
