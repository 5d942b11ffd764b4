/*
 * Finds the smallest font size among the added texts and sets it on the others, with zero meaning
 * none read yet.
 */
#include "ui/kit/same_text_size.h"

#include "engine/sdl/text.h"

namespace Maivor::UI {

void SameTextSize::LateUpdate() {
    float smallest = 0;
    for (const Engine::Text* text : _texts)
        if (smallest == 0 || text->FontSize() < smallest) smallest = text->FontSize();
    for (Engine::Text* text : _texts)
        if (text->FontSize() != smallest) text->SetFontSize(smallest);
}

}  // namespace Maivor::UI
