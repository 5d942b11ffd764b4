#include "ui/kit/kit.h"

#include <cassert>

#include "engine/sdl/canvas.h"
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/gradient.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/render_cache.h"
#include "engine/sdl/tap_blocker.h"
#include "framework/localization_ui/localize_text.h"
#include "ui/common/button_analytics.h"
#include "ui/kit/art.h"
#include "ui/kit/fit_text.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_slider.h"
#include "ui/kit/rounded_box.h"

namespace Maivor::UI {
namespace {

std::unique_ptr<Engine::Object> Placed(std::string name, const Place& place) {
    auto object = Engine::Object::Create(std::move(name));
    place.ApplyTo(Engine::RectTransform::Of(*object));
    return object;
}

std::unique_ptr<Engine::Object> StyledText(std::string name, const TextStyleSpec& spec, Engine::Color color,
                                           const Place& place, std::string key) {
    auto object = Placed(std::move(name), place);
    auto& text = object->AddComponent<Engine::Text>();
    text.SetFontSize(spec.Size);
    text.SetTint(color);
    text.SetAlignment(spec.Alignment);
    if (!key.empty()) object->AddComponent<Denovra::Localization::LocalizeText>(std::move(key));
    // Titles, headings, numbers and button labels stay on one line; body text wraps instead.
    if (spec.Face == FontFace::Display) {
        text.SetFontFamily(Engine::FontFamily::Display);
        text.SetWrap(false);
        object->AddComponent<FitText>(text, spec.Size);
    }
    return object;
}

// The label's distance from a pill's ends, as a share of its radius.
constexpr float LabelEndInset = 0.6f;

// Soft round lights on the background: (x, y) as shares of the screen, radius, opacity.
struct Light {
    float X, Y, Radius;
    std::uint8_t Alpha;
};
constexpr Light Lights[] = {
    {0.12f, 0.08f, 260, 14}, {0.92f, 0.22f, 340, 10}, {0.05f, 0.55f, 200, 9},
    {0.85f, 0.72f, 420, 12}, {0.30f, 0.95f, 300, 10},
};

}  // namespace

std::unique_ptr<Engine::Object> WindowRoot(std::string name) {
    return Placed(std::move(name), Place::Fill());
}

std::unique_ptr<Engine::Object> SafeArea() {
    auto area = Placed("Safe Area", Place::Fill());
    area->AddComponent<Engine::SafeAreaFitter>();
    return area;
}

std::unique_ptr<Engine::Object> Background(const Theme& theme) {
    // Drawn from a picture made once per screen size: the gradient and the lights never move, and the
    // software renderer would take longer to fill them than to draw the rest of a screen.
    auto root = Placed("Background", Place::Fill());
    auto& cache = root->AddComponent<Engine::RenderCache>();
    cache.SetRaycastTarget(true);
    // Every screen's background of a theme is the same picture: rendered once, handed on from the screen
    // hidden to the screen shown.
    cache.SetPictureKey(&theme);
    root->AddChild(Placed("Gradient", Place::Fill()))
        .AddComponent<Engine::Gradient>(theme.BackgroundTop, theme.BackgroundBottom);
    // The lights reach past the edges; only the screen's part of them is drawn.
    for (const Light& light : Lights) {
        Engine::Object& object = root->AddChild("Light");
        auto& rect = Engine::RectTransform::Of(object);
        rect.AnchorMin = rect.AnchorMax = {light.X, light.Y};
        rect.Pivot = {0.5f, 0.5f};
        rect.SizeDelta = {2 * light.Radius, 2 * light.Radius};
        auto& image = object.AddComponent<Engine::Image>();
        image.SetSprite(&Art::Light());
        image.SetTint(Engine::Color::Hex(0xffffff, light.Alpha));
        image.SetRaycastTarget(false);
    }
    return root;
}

std::unique_ptr<Engine::Object> Panel(const Theme& theme, const Place& place) {
    return Panel(theme, place, theme.Surface, true);
}

std::unique_ptr<Engine::Object> Panel(const Theme& theme, const Place& place, Engine::Color color,
                                      bool shadow) {
    auto panel = Placed("Panel", place);
    if (shadow) {
        RoundedBox& cast = RoundedBox::AddTo(*panel, theme.CornerRadius, theme.Shadow, false, "Shadow");
        Engine::RectTransform::Of(cast.GetObject()).Stretch(0, theme.ShadowOffset, 0, -theme.ShadowOffset);
    }
    RoundedBox::AddTo(*panel, theme.CornerRadius, color);
    return panel;
}

std::unique_ptr<Engine::Object> Label(const Theme& theme, TextStyle style, const Place& place,
                                      std::string key) {
    const TextStyleSpec& spec = theme.Style(style);
    return StyledText("Label", spec, spec.Color, place, std::move(key));
}

std::unique_ptr<Engine::Object> SurfaceLabel(const Theme& theme, TextStyle style, const Place& place,
                                             std::string key) {
    const TextStyleSpec& spec = theme.Style(style);
    const Engine::Color color = style == TextStyle::Caption ? theme.SurfaceMuted : theme.SurfaceText;
    return StyledText("Label", spec, color, place, std::move(key));
}

std::unique_ptr<Engine::Object> Button(const Theme& theme, ButtonStyle style, std::string key,
                                       const Place& place) {
    const ButtonLook& look = theme.Button(style);
    auto button = Placed("Button " + key, place);
    // Pills: as round as the button is high (the radius is clamped for buttons higher than usual).
    const float radius =
        std::min(place.Size.Y > 0 ? place.Size.Y / 2 : theme.ButtonHeight / 2, theme.ButtonHeight / 2);
    if (look.Shadow) {
        RoundedBox& cast = RoundedBox::AddTo(*button, radius, theme.Shadow, false, "Shadow");
        Engine::RectTransform::Of(cast.GetObject()).Stretch(0, theme.ShadowOffset, 0, -theme.ShadowOffset);
    }
    RoundedBox& box = RoundedBox::AddTo(*button, radius, look.Fill);
    // A text-only button still takes presses across its whole area: a clear box is passed through by
    // taps, so an invisible graphic that is hit stands over the button's rectangle.
    if (look.Fill.A == 0) {
        box.SetColor(Engine::Color::Clear());
        button->AddComponent<Engine::TapBlocker>();
    }
    button->AddComponent<KitButton>(&box, theme.PressedScale);
    // The label keeps clear of the rounded ends: a long translation shrinks before it reaches them.
    const float inset = std::max(theme.SmallGap, radius * LabelEndInset);
    button->AddChild(StyledText("Label", theme.Style(TextStyle::Button), look.Label,
                                Place::Fill(inset, 0, inset, 0), std::move(key)));
    return button;
}

std::unique_ptr<Engine::Object> ToggleRow(const Theme& theme, std::string key, const Place& place) {
    auto row = Placed("Toggle " + key, place);
    RoundedBox& box = RoundedBox::AddTo(*row, theme.CornerRadius, theme.Glass);
    row->AddComponent<KitButton>(&box, 0.98f);
    TextStyleSpec spec = theme.Style(TextStyle::Body);
    spec.Alignment = Engine::TextAnchor::MiddleLeft;
    row->AddChild(
        StyledText("Label", spec, theme.Text, Place::Fill(theme.Gap * 1.5f, 0, 260, 0), std::move(key)));
    spec.Alignment = Engine::TextAnchor::MiddleRight;
    row->AddChild(StyledText("Value", spec, theme.Accent, Place::Fill(0, 0, theme.Gap * 1.5f, 0), {}));
    return row;
}

std::unique_ptr<Engine::Object> Slider(const Theme& theme, const Place& place, float minValue, float maxValue,
                                       float value) {
    auto slider = Placed("Slider", place);
    const float height = place.Size.Y;
    RoundedBox::AddTo(*slider, height / 2, theme.Glass, true, "Track");
    auto fill = Placed("Fill", Place::Fill());
    RoundedBox::AddTo(*fill, height / 2, theme.Accent.WithAlpha(150), false);
    Engine::Object& filled = slider->AddChild(std::move(fill));
    auto handle = Placed("Handle", Place::TopLeft(0, 0, height, height));
    auto& knob = handle->AddComponent<Engine::Image>();
    knob.SetSprite(&Art::Circle());
    knob.SetTint(theme.Accent);
    knob.SetRaycastTarget(false);
    Engine::Object& knobObject = slider->AddChild(std::move(handle));
    auto& component = slider->AddComponent<KitSlider>(minValue, maxValue, filled, knobObject);
    component.SetValue(value, false);
    return slider;
}

KitSlider& SliderOf(Engine::Object& slider) {
    auto* component = slider.GetComponent<KitSlider>();
    assert(component && "SliderOf needs an object made by Slider");
    return *component;
}

std::unique_ptr<Engine::Object> Dimmer(const Theme& theme) {
    auto dimmer = Placed("Dimmer", Place::Fill());
    auto& image = dimmer->AddComponent<Engine::Image>();
    image.SetTint(theme.Dimmer);
    image.SetRaycastTarget(true);
    return dimmer;
}

std::unique_ptr<Engine::Object> PopupFrame(const Theme& theme, Engine::Vector2 size, float y) {
    auto frame = Panel(theme, Place::Center(size.X, size.Y, 0, y));
    frame->SetName("Frame");
    return frame;
}

std::unique_ptr<Engine::Object> Picture(const Engine::Sprite& sprite, const Place& place) {
    auto picture = Placed("Picture", place);
    auto& image = picture->AddComponent<Engine::Image>();
    image.SetSprite(&sprite);
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return picture;
}

Engine::Button& OnClick(Engine::Object& button, std::string name, std::function<void()> handler) {
    auto* component = button.GetComponent<Engine::Button>();
    assert(component && "OnClick needs an object made by Button or ToggleRow");
    // Every button's clicks go to analytics under its handler's name.
    if (!button.GetComponent<Common::ButtonAnalytics>()) button.AddComponent<Common::ButtonAnalytics>(name);
    component->OnClick(std::move(name), std::move(handler));
    return *component;
}

Engine::Text& TextOf(Engine::Object& element) {
    if (auto* text = element.GetComponent<Engine::Text>()) return *text;
    for (const char* child : {"Value", "Label"}) {
        for (std::size_t i = 0; i < element.ChildCount(); ++i) {
            Engine::Object& candidate = element.Child(i);
            if (candidate.Name() == child)
                if (auto* text = candidate.GetComponent<Engine::Text>()) return *text;
        }
    }
    assert(false && "TextOf needs a label, a button or a toggle row");
    return element.AddComponent<Engine::Text>();
}

}  // namespace Maivor::UI

namespace Maivor::UI {

void SetTextSize(Engine::Object& element, float size) {
    Engine::Text& text = TextOf(element);
    text.SetFontSize(size);
    if (auto* fit = text.GetObject().GetComponent<FitText>()) fit->SetSize(size);
}

}  // namespace Maivor::UI
