#pragma once
// Theme: the look every window is built with, in one place: colours, text styles, spacing, button looks
// and the popups' show and hide animations. Window builders take it as `const Theme&` and never write a
// colour or a font size of their own, so the game looks like one game. Units are the canvas's
// reference units (a portrait phone 1080 wide).
#include <array>

#include "engine/sdl/animator.h"
#include "engine/sdl/geometry.h"
#include "engine/sdl/text_layout.h"

namespace Maivor::UI {

// The typefaces: a rounded display face for titles and big numbers, the body face for everything read.
enum class FontFace { Display, Body };

enum class TextStyle {
    Title,    // a screen's name, big, display face
    Heading,  // a section or popup heading
    Body,     // what is read
    Caption,  // small print, hints
    Button,   // a button's label
    Number,   // a big number (a score, a timer)
    Count
};

struct TextStyleSpec {
    float Size = 48;
    Engine::Color Color = Engine::Color::White();
    Engine::TextAnchor Alignment = Engine::TextAnchor::MiddleCenter;
    FontFace Face = FontFace::Body;
};

enum class ButtonStyle {
    Primary,    // the way forward: one per window
    Secondary,  // other choices on the dark background
    OnSurface,  // other choices on a light panel (popups)
    Quiet,      // a text-only choice
    Count
};

struct ButtonLook {
    Engine::Color Fill;
    Engine::Color Label;
    bool Shadow = true;
};

// A popup's show or hide: opacity and the frame's scale, from → to, over Duration seconds.
struct WindowAnimation {
    float Duration = 0.2f;
    float FromAlpha = 0;
    float ToAlpha = 1;
    float FromScale = 0.9f;
    float ToScale = 1;
    Engine::Ease Curve = Engine::Ease::OutQuad;
};

struct Theme {
    // The screens' background: a vertical gradient from top to bottom.
    Engine::Color BackgroundTop = Engine::Color::Hex(0x26285e);
    Engine::Color BackgroundBottom = Engine::Color::Hex(0x4a3a8c);
    // Panels, cards and popups: light, with dark text on them.
    Engine::Color Surface = Engine::Color::Hex(0xfff8ef);
    Engine::Color SurfaceText = Engine::Color::Hex(0x2c2a4a);
    Engine::Color SurfaceMuted = Engine::Color::Hex(0x77739a);
    // Translucent cards on the dark background.
    Engine::Color Glass = Engine::Color::Hex(0xffffff, 30);
    Engine::Color Text = Engine::Color::White();
    Engine::Color TextMuted = Engine::Color::Hex(0xc4c0ec);
    Engine::Color Accent = Engine::Color::Hex(0xffc145);
    Engine::Color AccentText = Engine::Color::Hex(0x3d2a00);
    Engine::Color Danger = Engine::Color::Hex(0xff6b6b);
    Engine::Color Shadow = Engine::Color::Hex(0x120f33, 90);
    Engine::Color Dimmer = Engine::Color::Hex(0x0b0a22, 170);
    // The back of the page that the page flip folds away.
    Engine::Color PageBack = Engine::Color::Hex(0xf2eee6);

    // Spacing.
    float Margin = 72;         // from the display's edges to the content
    float Gap = 36;            // between elements
    float SmallGap = 18;       // inside an element
    float CornerRadius = 44;   // panels and cards
    float ButtonHeight = 140;  // buttons are pills: their radius is half of this
    float ButtonWidth = 720;   // the main buttons of a screen
    float PopupWidth = 900;
    float ShadowOffset = 10;     // how far shadows fall below what casts them
    float PressedScale = 0.96f;  // a pressed button shrinks a little

    std::array<TextStyleSpec, static_cast<std::size_t>(TextStyle::Count)> Styles = {{
        {112, Engine::Color::White(), Engine::TextAnchor::MiddleCenter, FontFace::Display},
        {72, Engine::Color::White(), Engine::TextAnchor::MiddleCenter, FontFace::Display},
        {50, Engine::Color::White(), Engine::TextAnchor::MiddleCenter, FontFace::Body},
        {38, Engine::Color::Hex(0xc4c0ec), Engine::TextAnchor::MiddleCenter, FontFace::Body},
        {56, Engine::Color::White(), Engine::TextAnchor::MiddleCenter, FontFace::Display},
        {110, Engine::Color::White(), Engine::TextAnchor::MiddleCenter, FontFace::Display},
    }};
    std::array<ButtonLook, static_cast<std::size_t>(ButtonStyle::Count)> Buttons = {{
        {Engine::Color::Hex(0xffc145), Engine::Color::Hex(0x3d2a00), true},
        {Engine::Color::Hex(0xffffff, 40), Engine::Color::White(), false},
        {Engine::Color::Hex(0xece6f7), Engine::Color::Hex(0x3b3566), true},
        {Engine::Color::Clear(), Engine::Color::Hex(0xc4c0ec), false},
    }};

    WindowAnimation PopupShow{0.22f, 0, 1, 0.86f, 1, Engine::Ease::OutBack};
    WindowAnimation PopupHide{0.16f, 1, 0, 1, 0.92f, Engine::Ease::InQuad};

    const TextStyleSpec& Style(TextStyle style) const { return Styles[static_cast<std::size_t>(style)]; }
    const ButtonLook& Button(ButtonStyle style) const { return Buttons[static_cast<std::size_t>(style)]; }

    // The game's theme.
    static const Theme& Default();
};

}  // namespace Maivor::UI
