/*
 * Lays out a window with a logo, a text card and three stacked buttons, and turns each click into
 * a change of screen. The two forward buttons share one path through Open, while Back returns to
 * the previous screen. Both paths ask TakeHidingPress first and do nothing when it refuses. The
 * screen holds no state of its own.
 */
#include "ui/screens/info_screen.h"

#include "engine/sdl/image.h"
#include "ui/common/sound_controller.h"
#include "ui/kit/art.h"
#include "ui/kit/kit.h"
#include "ui/screen_manager.h"

namespace Maivor::UI {
namespace {

// Layout, from the top and the bottom of the safe area.
constexpr float LogoTop = 200;
constexpr float LogoWidth = 700;
constexpr float LogoHeight = 224;
constexpr float TaglineTop = 470;
constexpr float TaglineHeight = 130;  // two lines: a longer translation wraps
constexpr float AboutHeight = 420;
constexpr float AboutOffset = 0;
constexpr float Padding = 56;
// From one button's bottom edge to the next: the three sit at 150, 320 and 490. It must exceed
// theme.ButtonHeight, or neighbours overlap.
constexpr float ButtonStep = 170;
constexpr float BackBottom = 150;

}  // namespace

// The press is claimed before the sound, so a refused one is silent as well as without effect.
void InfoScreen::Open(ScreenType screen) {
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    ScreenManager::ShowScreen(screen);
}

void InfoScreen::ShowHowToPlay() {
    Open(ScreenType::HowToPlay);
}

void InfoScreen::ShowAuthors() {
    Open(ScreenType::Authors);
}

void InfoScreen::Back() {
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::Close);
    ScreenManager::ShowPreviousScreen();
}

std::unique_ptr<Engine::Object> BuildInfoScreen(const Theme& theme) {
    auto root = WindowRoot("Info");
    root->AddChild(Background(theme));
    Engine::Object& safe = root->AddChild(SafeArea());
    safe.AddChild(Picture(Art::Asset("ui/kit/logo.svg"), Place::Top(LogoTop, LogoWidth, LogoHeight)))
        .SetName("Logo");
    safe.AddChild(Label(theme, TextStyle::Body, Place::TopRow(TaglineTop, TaglineHeight, theme.Margin),
                        "main_tagline"));
    // What the game is, on a card in the middle.
    Engine::Object& about =
        safe.AddChild(Panel(theme, Place::Center(1080 - 2 * theme.Margin, AboutHeight, 0, AboutOffset)));
    about.SetName("About");
    // The padding leaves the words 420 - 2 * 56 = 308 units of the card's height, so AboutHeight
    // and Padding have to be changed with the longest translation in mind.
    about.AddChild(
        SurfaceLabel(theme, TextStyle::Body, Place::Fill(Padding, Padding, Padding, Padding), "info_about"));

    // Added before the buttons because their click handlers capture it by reference.
    auto& screen = root->AddComponent<InfoScreen>();
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Secondary, "back",
                                 Place::Bottom(BackBottom, theme.ButtonWidth, theme.ButtonHeight))),
            InfoScreen::BackHandler, [&screen] { screen.Back(); });
    OnClick(
        safe.AddChild(Button(theme, ButtonStyle::Secondary, "info_authors",
                             Place::Bottom(BackBottom + ButtonStep, theme.ButtonWidth, theme.ButtonHeight))),
        InfoScreen::AuthorsHandler, [&screen] { screen.ShowAuthors(); });
    OnClick(safe.AddChild(
                Button(theme, ButtonStyle::Primary, "main_how_to_play",
                       Place::Bottom(BackBottom + 2 * ButtonStep, theme.ButtonWidth, theme.ButtonHeight))),
            InfoScreen::HowToPlayHandler, [&screen] { screen.ShowHowToPlay(); });
    return root;
}

}  // namespace Maivor::UI
