#include "ui/popups/wait_popup.h"

#include "engine/runtime/clock.h"
#include "engine/sdl/text.h"
#include "framework/localization/localization.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/kit/show_hide_animation.h"

namespace Maivor::UI {
namespace {

constexpr float MascotSize = 220;
constexpr std::string_view MascotIcon = "Owl";
constexpr std::string_view MascotColor = "LightBlue";

constexpr int MaxDots = 3;
constexpr float DotsChangeInterval = 0.4f;
constexpr float FrameHeight = 400;  // a line or two of text under the owl
// The dots not shown yet are drawn clear, so the centred line keeps its width and does not jump.
constexpr std::string_view HiddenDotsStart = "<color=#00000000>";
constexpr std::string_view HiddenDotsEnd = "</color>";

}  // namespace

void WaitPopup::Init(const std::optional<std::string>& textKey, Engine::Promise<bool> promise) {
    PopupBase::Init(textKey, std::move(promise));
    _textKey = textKey.value_or("");
    _currentDots = 0;
    _dots.Stop();
    _dots = StartRoutine(Dots());
}

Engine::Routine WaitPopup::Dots() {
    for (;;) {
        _currentDots = _currentDots + 1 > _maxDots ? 1 : _currentDots + 1;
        ShowText();
        const double shown = Engine::Clock::UnscaledTime();
        co_await Until(
            [this, shown] { return Engine::Clock::UnscaledTime() - shown >= _dotsChangeInterval; });
    }
}

// The dots follow the text on its line.
void WaitPopup::ShowText() {
    std::string text = Denovra::Localization::Localization::GetSafe(_textKey);
    text.append(static_cast<std::size_t>(_currentDots), '.');
    if (_currentDots < _maxDots) {
        text += HiddenDotsStart;
        text.append(static_cast<std::size_t>(_maxDots - _currentDots), '.');
        text += HiddenDotsEnd;
    }
    _text.SetText(std::move(text));
}

void WaitPopup::Wait(Engine::Promise<bool> waited) {
    _cancelPromise = Engine::Promise<bool>();
    const int serial = ++_waitSerial;
    Engine::Promise<bool>::Race(
        {_cancelPromise, waited.Catch([](const Engine::PromiseError&) { return false; })})
        .Then([this, serial](bool value) {
            // An answer that comes after the popup went on to the next request is not this request's.
            if (serial == _waitSerial) Close(value);
        });
}

void WaitPopup::Hide() {
    if (IsBeingHidden()) return;
    _cancelPromise.Resolve(false);
}

std::unique_ptr<Engine::Object> BuildWaitPopup(const Theme& theme) {
    auto root = WindowRoot("Wait");
    root->AddChild(Dimmer(theme));
    Engine::Object& frame = root->AddChild(PopupFrame(theme, {theme.PopupWidth, FrameHeight}));
    // The game's owl looks over the top of every generic popup.
    Engine::Object& mascot =
        frame.AddChild(CharacterToken(theme, Place::Top(-MascotSize / 2, MascotSize, MascotSize)));
    SetTokenCharacter(mascot, MascotIcon, MascotColor);
    Engine::Text& text = TextOf(frame.AddChild(SurfaceLabel(
        theme, TextStyle::Body, Place::Fill(theme.Margin, MascotSize / 2, theme.Margin, theme.Margin))));
    root->AddComponent<WaitPopup>(text, MaxDots, DotsChangeInterval);
    AddShowHideAnimation(*root, theme.PopupShow, theme.PopupHide, &frame);
    return root;
}

}  // namespace Maivor::UI
