/*
 * Builds ready-made objects for window templates, each returned as a unique_ptr that the caller
 * owns until it is handed to a parent. The builders stack: images and texts start from the plain
 * rectangle, and a button starts from an image, so a change to the rectangle builder reaches them
 * all.
 */
#include "engine/sdl/widgets.h"

namespace Engine {

std::unique_ptr<Object> MakeCanvas(std::string name, Vector2 referenceResolution) {
    auto root = Object::Create(std::move(name));
    root->AddComponent<Canvas>().ReferenceResolution = referenceResolution;
    return root;
}

std::unique_ptr<Object> MakeRect(std::string name, const Rect& rect) {
    auto object = Object::Create(std::move(name));
    object->AddComponent<RectTransform>().SetRect(rect.X, rect.Y, rect.Width, rect.Height);
    return object;
}

std::unique_ptr<Object> MakeImage(std::string name, const Rect& rect, Color tint, const Sprite* sprite) {
    auto object = MakeRect(std::move(name), rect);
    auto& image = object->AddComponent<Image>();
    image.SetTint(tint);
    image.SetSprite(sprite);
    return object;
}

std::unique_ptr<Object> MakeText(std::string name, const Rect& rect, std::string text, float fontSize,
                                 Color color, TextAnchor alignment) {
    auto object = MakeRect(std::move(name), rect);
    auto& label = object->AddComponent<Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetTint(color);
    label.SetAlignment(alignment);
    return object;
}

std::unique_ptr<Object> MakeButton(std::string name, const Rect& rect, Color background, std::string label,
                                   float fontSize, Color labelColor) {
    auto object = MakeImage(std::move(name), rect, background);
    object->AddComponent<Button>();
    // The child's rectangle is relative to the button, so it starts at 0, 0: a 240 by 96 button
    // gets a label of {0, 0, 240, 96}.
    auto& text = object->AddChild(MakeText("Label", {0, 0, rect.Width, rect.Height}, std::move(label),
                                           fontSize, labelColor, TextAnchor::MiddleCenter));
    // Stretched only once the label is a child of the button.
    RectTransform::Of(text).Stretch();
    return object;
}

}  // namespace Engine
