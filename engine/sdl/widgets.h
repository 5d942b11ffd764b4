#pragma once
// Builders for the common elements, so a window template reads as a list of its parts:
//
//   auto root = MakeCanvas();
//   auto& panel = root->AddChild(MakeImage("Panel", {40, 40, 1000, 600}, Color::Hex(0x203040)));
//   panel.AddChild(MakeText("Title", {20, 20, 960, 80}, "Hello", 56, Color::White(),
//   TextAnchor::MiddleCenter)); panel.AddChild(MakeButton("Ok", {380, 480, 240, 96}, Color::Hex(0x3060c0),
//   "OK"))
//       .GetComponent<Button>()->OnClick("YesNoPopup.Click", [] { ... });
// Rectangles are {x, y, width, height} from the parent's top left, in reference units.
#include <memory>
#include <string>

#include "engine/runtime/object.h"
#include "engine/sdl/button.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"

namespace Engine {

std::unique_ptr<Object> MakeCanvas(std::string name = "Canvas", Vector2 referenceResolution = {1080, 1920});
// An object with only a RectTransform.
std::unique_ptr<Object> MakeRect(std::string name, const Rect& rect);
std::unique_ptr<Object> MakeImage(std::string name, const Rect& rect, Color tint,
                                  const Sprite* sprite = nullptr);
std::unique_ptr<Object> MakeText(std::string name, const Rect& rect, std::string text, float fontSize = 40,
                                 Color color = Color::White(), TextAnchor alignment = TextAnchor::UpperLeft);
// An image with a Button and a centred label child named "Label".
std::unique_ptr<Object> MakeButton(std::string name, const Rect& rect, Color background, std::string label,
                                   float fontSize = 40, Color labelColor = Color::White());

}  // namespace Engine
