/*
 * Builds a window with three characters on a stage and one or two buttons under them, and handles
 * leaving it. The builder puts the object tree together and adds the screen component to the root
 * before the back button, whose click handler keeps a reference to that component. The store
 * address is read once, while building, and settles both whether the second button exists and
 * which style the back button gets. Leaving goes through the screen manager.
 */
#include "ui/screens/more_games_screen.h"

#include "engine/sdl/rect_transform.h"
#include "framework/social/client_profile.h"
#include "ui/common/sound_controller.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/screen_manager.h"
#include "ui/widgets/open_url.h"

namespace Maivor::UI {
namespace {

// Layout, from the top and the bottom of the safe area.
constexpr float TitleTop = 170;
constexpr float TitleHeight = 130;
constexpr float TextTop = 330;
constexpr float TextHeight = 220;
constexpr float StageHeight = 520;
constexpr float StageOffset = 60;
// The two buttons sit this far apart, so a theme button height above 170 would make them overlap.
constexpr float ButtonStep = 170;
constexpr float CloseBottom = 150;
// The characters on the stand: asset name, colour, centre x and y, size.
struct Guest {
    std::string_view Icon;
    std::string_view Color;
    float X, Y, Size;
};
constexpr Guest Guests[] = {
    {"Cat", "Pink", -300, 300, 290},
    {"Turtle", "Green", 300, 300, 290},
    {"Hedgehog", "Yellow", 0, 220, 400},
};

}  // namespace

void MoreGamesScreen::Close() {
    // A refused press ends here, before the sound and the change of screen.
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::Close);
    ScreenManager::ShowPreviousScreen();
}

std::unique_ptr<Engine::Object> BuildMoreGamesScreen(const Theme& theme) {
    auto root = WindowRoot("More Games");
    root->AddChild(Background(theme));
    Engine::Object& safe = root->AddChild(SafeArea());
    safe.AddChild(Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin),
                        "more_games_title"));
    safe.AddChild(
        Label(theme, TextStyle::Body, Place::TopRow(TextTop, TextHeight, theme.Margin), "more_games_text"));

    Engine::Object& stage = safe.AddChild(WindowRoot("Stage"));
    Place::Center(1080, StageHeight, 0, StageOffset).ApplyTo(Engine::RectTransform::Of(stage));
    for (const Guest& guest : Guests) {
        // Y is a centre, so half the size comes off to get the top edge: 220 - 200 = 20 for the
        // hedgehog, 300 - 145 = 155 for the other two.
        Engine::Object& token = stage.AddChild(
            CharacterToken(theme, Place::Top(guest.Y - guest.Size / 2, guest.Size, guest.Size, guest.X)));
        SetTokenCharacter(token, guest.Icon, guest.Color);
        // Both values grow with the size: 14.5 and 2.525 for a token of 290, 20 and 2.8 for one of
        // 400.
        AddBobbing(token, guest.Size * 0.05f, 1.8f + guest.Size / 400);
    }

    auto& screen = root->AddComponent<MoreGamesScreen>();
    const std::string& url = Denovra::Utility::ClientProfile::Current().MoreGamesUrl;
    // The store page is the way forward where there is one; back is, where there is none.
    OnClick(safe.AddChild(Button(theme, url.empty() ? ButtonStyle::Primary : ButtonStyle::Secondary, "back",
                                 Place::Bottom(CloseBottom, theme.ButtonWidth, theme.ButtonHeight))),
            MoreGamesScreen::CloseHandler, [&screen] { screen.Close(); });
    if (!url.empty())
        OpenURL::Attach(safe.AddChild(Button(
                            theme, ButtonStyle::Primary, "more_games_open",
                            Place::Bottom(CloseBottom + ButtonStep, theme.ButtonWidth, theme.ButtonHeight))),
                        url);
    return root;
}

}  // namespace Maivor::UI
