#pragma once
// The kit's builders: each returns a fresh, dormant element placed by a Place (place.h) and drawn in the
// Theme's look; put it in with AddChild. Texts given as keys are localisation keys, shown in the current
// language and kept up to date when it changes (LocalizeText); an empty key leaves the text to the code.
//
//   auto& frame = root->AddChild(PopupFrame(theme, {theme.PopupWidth, 620}));
//   auto& text = *frame.AddChild(Label(theme, TextStyle::Body, Place::Fill(60, 60, 60,
//   220))).GetComponent<Engine::Text>(); OnClick(frame.AddChild(Button(theme, ButtonStyle::Primary, "yes",
//   Place::Bottom(60, 360, 140, 200))),
//           "YesNoPopup.Click", [&popup] { popup.Click(true); });
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/object.h"
#include "engine/sdl/button.h"
#include "engine/sdl/text.h"
#include "ui/kit/place.h"
#include "ui/kit/theme.h"

namespace Engine {
class Image;
struct Sprite;
}  // namespace Engine

namespace Maivor::UI {

class KitSlider;

// A window's root: fills the canvas.
std::unique_ptr<Engine::Object> WindowRoot(std::string name);
// The part of the display that is safe for controls (outside notches and system bars), filling the
// canvas less the safe-area insets; put a screen's controls below it and its background beside it.
std::unique_ptr<Engine::Object> SafeArea();
// A screen's background: the theme's gradient with a few soft lights, filling the parent; takes presses,
// so nothing under the screen can be tapped.
std::unique_ptr<Engine::Object> Background(const Theme& theme);
// A rounded panel in the surface colour (or the given one), with a soft shadow.
std::unique_ptr<Engine::Object> Panel(const Theme& theme, const Place& place);
std::unique_ptr<Engine::Object> Panel(const Theme& theme, const Place& place, Engine::Color color,
                                      bool shadow = false);
// A text in a style; with a key, localised.
std::unique_ptr<Engine::Object> Label(const Theme& theme, TextStyle style, const Place& place,
                                      std::string key = {});
// The same on a light panel: the style's size and alignment in the surface's text colour.
std::unique_ptr<Engine::Object> SurfaceLabel(const Theme& theme, TextStyle style, const Place& place,
                                             std::string key = {});
// A pill button with a localised label (child "Label"); handlers: OnClick below.
std::unique_ptr<Engine::Object> Button(const Theme& theme, ButtonStyle style, std::string key,
                                       const Place& place);
// A row that switches a setting: its label on the left and the value's text on the right (child "Value"),
// the whole row one button.
std::unique_ptr<Engine::Object> ToggleRow(const Theme& theme, std::string key, const Place& place);
// A horizontal slider from minValue to maxValue starting at value: a pill track as tall as the place, its
// filled part and a round handle; read and handle it through SliderOf.
std::unique_ptr<Engine::Object> Slider(const Theme& theme, const Place& place, float minValue, float maxValue,
                                       float value);
// A full-display shade that takes every press, under a popup.
std::unique_ptr<Engine::Object> Dimmer(const Theme& theme);
// A popup's frame: a rounded surface panel of that size, centred (named "Frame").
std::unique_ptr<Engine::Object> PopupFrame(const Theme& theme, Engine::Vector2 size, float y = 0);
// A picture with its aspect kept (child-free object with an Image; set the Image's material to paint a
// character's key colour).
std::unique_ptr<Engine::Object> Picture(const Engine::Sprite& sprite, const Place& place);

// Registers a named click handler on a button made by Button or ToggleRow (or any object with a
// Button); the name is what test scripts and the automatic player press ("MainScreen.StartClick").
Engine::Button& OnClick(Engine::Object& button, std::string name, std::function<void()> handler);
// The slider component of an element made by Slider.
KitSlider& SliderOf(Engine::Object& slider);
// The text element of a label, a button's label or a toggle row's value.
Engine::Text& TextOf(Engine::Object& element);
// Changes the font size of a label or a button's label (titles and labels shrink from it to fit).
void SetTextSize(Engine::Object& element, float size);

}  // namespace Maivor::UI
