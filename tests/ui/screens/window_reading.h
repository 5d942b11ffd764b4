#pragma once
// Reading a window in a test: its texts and components, the way a person looks at the screen.
#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"

namespace Maivor::UI::Testing {

// Whether an active text below object shows exactly that.
inline bool Shows(const Engine::Object& object, const std::string& text) {
    if (!object.ActiveInHierarchy()) return false;
    if (auto* element = object.GetComponent<Engine::Text>(); element && element->Content() == text)
        return true;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (Shows(object.Child(i), text)) return true;
    return false;
}

// Every T below object, in tree order.
template <typename T>
void FindAll(const Engine::Object& object, std::vector<T*>& out) {
    object.GetComponents(out);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) FindAll(object.Child(i), out);
}

template <typename T>
T* Find(const Engine::Object& object) {
    std::vector<T*> all;
    FindAll(object, all);
    return all.empty() ? nullptr : all.front();
}

// The texts shown below window whose lines, as last drawn at pixelsPerUnit, are wider or taller than
// their box at rest (a scaled parent, a popping number, stretches the laid-out lines with it), each
// named with what is wrong: a translation running out of its button, tile or line.
inline std::vector<std::string> TextsOutsideTheirBoxes(const Engine::Object& window, float pixelsPerUnit) {
    // Pixels: the rounding of glyph edges and of each advance, which a text sized in reference units meets
    // at the display's pixel size.
    auto slack = [](float side) { return 1.5f + 0.02f * side; };
    std::vector<Engine::Text*> texts;
    FindAll(window, texts);
    std::vector<std::string> faults;
    for (Engine::Text* text : texts) {
        if (!text->GetObject().ActiveInHierarchy() || text->Content().empty() || text->Tint().A == 0)
            continue;
        const Engine::Vector2 box = Engine::RectTransform::Of(text->GetObject()).Size() * pixelsPerUnit;
        const Engine::TextLayout& layout = text->Layout();
        if (layout.Width > box.X + slack(box.X))
            faults.push_back("\"" + text->Content() + "\" is wider than its box: " +
                             std::to_string(layout.Width) + " > " + std::to_string(box.X));
        if (layout.Height > box.Y + slack(box.Y))
            faults.push_back("\"" + text->Content() + "\" is taller than its box: " +
                             std::to_string(layout.Height) + " > " + std::to_string(box.Y));
    }
    return faults;
}

}  // namespace Maivor::UI::Testing
