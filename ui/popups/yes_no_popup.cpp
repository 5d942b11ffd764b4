/*
 * Builds the window for a short question or notice and turns its buttons into a bool answer. Both
 * public builders share one Build, and the windows differ only in their buttons: no and yes side
 * by side, or a single ok that also answers true. Init fills the label and hands the promise to
 * the base class, and Click then closes the popup with the answer.
 */
#include "ui/popups/yes_no_popup.h"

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

constexpr float FrameHeight = 660;
constexpr float ButtonWidth = 360;
constexpr float ButtonBottom = 64;

std::unique_ptr<Engine::Object> Build(const Theme& theme, bool withNo) {
    auto root = WindowRoot("Generic Yes No");
    root->AddChild(Dimmer(theme));
    Engine::Object& frame = root->AddChild(PopupFrame(theme, {theme.PopupWidth, FrameHeight}));
    // The game's owl looks over the top of every generic popup.
    Engine::Object& mascot =
        frame.AddChild(CharacterToken(theme, Place::Top(-MascotSize / 2, MascotSize, MascotSize)));
    SetTokenCharacter(mascot, MascotIcon, MascotColor);
    Engine::Text& text =
        TextOf(frame.AddChild(SurfaceLabel(theme, TextStyle::Body,
                                           Place::Fill(theme.Margin, theme.Margin, theme.Margin,
                                                       ButtonBottom + theme.ButtonHeight + theme.Gap))));
    // The component sits on the root of the same tree as the label and the buttons, so the
    // references it holds and the ones the click handlers capture belong to one window.
    auto& popup = root->AddComponent<YesNoPopup>(text);
    if (withNo) {
        // Half a button plus half the gap, so that the pair is centred with exactly one gap
        // between. With a gap of 20 the offset is 190, and the inner edges lie at -10 and +10.
        const float offset = (ButtonWidth + theme.Gap) / 2;
        OnClick(frame.AddChild(Button(theme, ButtonStyle::OnSurface, "no",
                                      Place::Bottom(ButtonBottom, ButtonWidth, theme.ButtonHeight, -offset))),
                YesNoPopup::NoHandler, [&popup] { popup.Click(false); });
        OnClick(frame.AddChild(Button(theme, ButtonStyle::Primary, "yes",
                                      Place::Bottom(ButtonBottom, ButtonWidth, theme.ButtonHeight, offset))),
                YesNoPopup::YesHandler, [&popup] { popup.Click(true); });
    } else {
        OnClick(frame.AddChild(Button(theme, ButtonStyle::Primary, "ok",
                                      Place::Bottom(ButtonBottom, ButtonWidth, theme.ButtonHeight))),
                YesNoPopup::YesHandler, [&popup] { popup.Click(true); });
    }
    AddShowHideAnimation(*root, theme.PopupShow, theme.PopupHide, &frame);
    return root;
}

}  // namespace

void YesNoPopup::Init(const std::optional<std::string>& textKey, Engine::Promise<bool> promise) {
    PopupBase::Init(textKey, std::move(promise));
    // A request made with arguments hands over the finished text: it is shown as it is.
    using Denovra::Localization::Localization;
    // Without a key the label is left as it is. The key is looked up at each Init, so a reused
    // window follows the language in use when it is shown.
    if (textKey) _text.SetText(Localization::Exists(*textKey) ? Localization::Get(*textKey) : *textKey);
}

void YesNoPopup::Click(bool yes) {
    // The buttons can still be pressed while the hide animation runs; the first answer counts and
    // later presses are dropped.
    if (IsBeingHidden()) return;
    Close(yes);
}

std::unique_ptr<Engine::Object> BuildYesNoPopup(const Theme& theme) {
    return Build(theme, true);
}

std::unique_ptr<Engine::Object> BuildOkPopup(const Theme& theme) {
    return Build(theme, false);
}

}  // namespace Maivor::UI
