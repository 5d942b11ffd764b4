/*
 * Shows one of two boards with a loading or failure label, and can sign in to a social network and
 * then reload the friends board. The builder makes both boards with one function and collects
 * their pieces in Parts, which the screen copies. OnEnable restarts both boards, and Update then
 * sets the labels from the active board's state. While a login started by SocialLogin runs,
 * _signingIn holds Update back, so the two do not fight over the labels.
 */
#include "ui/screens/leaderboard_screen.h"

#include <cctype>
#include <string>

#include "engine/sdl/canvas_group.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/scroll_view.h"
#include "framework/localization/localization.h"
#include "framework/social/social_network_manager.h"
#include "ui/common/sound_controller.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/kit/rounded_box.h"
#include "ui/screen_manager.h"
#include "ui/widgets/leaderboard_data_viewer.h"
#include "ui/widgets/player_highscore_item.h"

namespace Maivor::UI {
namespace {

using Common::MenuSoundType;
using Common::SoundController;
using Denovra::SocialNetwork::SocialNetworkManager;

// Layout, from the top and the bottom of the safe area.
constexpr float TitleTop = 120;
constexpr float TitleHeight = 130;
constexpr float ListTop = TitleTop + TitleHeight + 50;
constexpr float ListPadding = 24;
constexpr float CloseBottom = 150;
// Comes to 320. The list's bottom edge is measured from this, so moving the platform button also
// resizes the list.
constexpr float PlatformBottom = CloseBottom + 140 + 30;
// A row, and the room between rows.
constexpr float RowHeight = 150;
constexpr float RowSpacing = 22;
// The character shown when the board cannot be reached, and its colour.
constexpr float ErrorCharacterSize = 260;
constexpr std::string_view ErrorIcon = "Owl";
constexpr std::string_view ErrorColor = "Blue";

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, and a plain char may be negative for bytes outside ASCII.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void LeaderboardScreen::OnEnable() {
    // Both containers are switched off, not just the current language's: a failed sign-in may have
    // left one on, and the language may have changed since.
    _parts.FacebookOnlyContainer->SetActive(false);
    _parts.FacebookAndVkContainer->SetActive(false);
    // Left true, this would keep Update from touching the labels for the whole showing.
    _signingIn = false;
    _parts.FriendsViewer->Reload(true);
    _parts.AllTimeViewer->Reload(true);
    // The reset comes before the centring, so that it cannot undo the position asked for next.
    _parts.ScrollRect->SetVerticalNormalizedPosition(0);
    ActiveLeaderboardViewer().CenterOnPlace(LeaderboardCentering::Me);
    _parts.LoadingLabel->SetActive(true);
    _parts.ErrorLabel->SetActive(false);
}

void LeaderboardScreen::Update() {
    if (_signingIn) return;
    // The labels follow the board on display: loading until its first rows, a clear word when it failed.
    const LeaderboardDataViewer::WorkingState state = ActiveLeaderboardViewer().State();
    // The state has one value at a time, so at most one label is on; in a state other than these
    // two both are off.
    _parts.LoadingLabel->SetActive(state == LeaderboardDataViewer::WorkingState::Loading);
    _parts.ErrorLabel->SetActive(state == LeaderboardDataViewer::WorkingState::Failed);
}

void LeaderboardScreen::Back() {
    CloseClick();
}

void LeaderboardScreen::CloseClick() {
    if (!TakeHidingPress()) return;
    SoundController::PlayMenuSound(MenuSoundType::Close);
    ScreenManager::ShowPreviousScreen();
}

// This does not leave the screen, so it asks whether the screen is being hidden but does not take
// the hiding press.
void LeaderboardScreen::PlatformLeaderboardClick() {
    if (IsBeingHidden()) return;
    SocialNetworkManager::PlatformNetwork().ShowLeaderBoardUI();
}

LeaderboardDataViewer& LeaderboardScreen::ActiveLeaderboardViewer() const {
    return _selectedLeaderboard == Ostrane::LeaderboardType::FriendAllTime ? *_parts.FriendsViewer
                                                                           : *_parts.AllTimeViewer;
}

// The language is put in lower case to match the constant, so "Russian" and "russian" both pick
// the container for two networks. It is worked out afresh on each call and follows a change of
// language.
Engine::Object& LeaderboardScreen::SocialContainer() const {
    return Lower(Denovra::Localization::Localization::Language()) == BothNetworksLanguage
               ? *_parts.FacebookAndVkContainer
               : *_parts.FacebookOnlyContainer;
}

// A network that is already logged in or busy is left alone, so a repeated call does not start a
// second login.
void LeaderboardScreen::SocialLogin(Denovra::SocialNetwork::ISocialNetwork& network) {
    if (network.IsLoggingIn() || network.IsLoggedIn() || IsBeingHidden()) return;
    _signingIn = true;
    _parts.LoadingLabel->SetActive(true);
    SocialContainer().SetActive(false);
    // The bool handed to the callback is ignored; the network itself is asked whether it is logged
    // in. It is captured by reference, so it must outlive the login. The flag is cleared first in
    // either outcome, which gives the labels back to Update.
    network.Login(false).Then(*this, [this, &network](bool) {
        _signingIn = false;
        if (network.IsLoggedIn()) {
            SocialContainer().SetActive(false);
            _parts.FriendsViewer->Reload(true);
        } else {
            // After a failure the sign-in container returns, so the player can try again.
            _parts.LoadingLabel->SetActive(false);
            SocialContainer().SetActive(true);
        }
    });
}

std::unique_ptr<Engine::Object> BuildLeaderboardScreen(const Theme& theme) {
    auto root = WindowRoot("Leaderboard");
    root->AddChild(Background(theme));
    Engine::Object& safe = root->AddChild(SafeArea());
    safe.AddChild(Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin),
                        "leaderboard_title"));

    // The list: a panel of glass with the board scrolling inside it.
    const float listBottom = PlatformBottom + theme.ButtonHeight + theme.Gap;
    safe.AddChild(Panel(theme, Place::Fill(theme.Margin / 2, ListTop, theme.Margin / 2, listBottom),
                        Engine::Color::Hex(0x120f33, 60)));
    LeaderboardScreen::Parts parts;
    // Makes one board: a masked view, a content object that scrolls inside it, and a viewer on the
    // content that is given the scroll view. Both boards get the same rectangle, so just one
    // should be active at a time.
    auto addBoard = [&](const char* name, bool friendsOnly) -> Engine::Object& {
        Engine::Object& view = safe.AddChild(WindowRoot(name));
        Place::Fill(theme.Margin / 2 + ListPadding, ListTop + ListPadding, theme.Margin / 2 + ListPadding,
                    listBottom + ListPadding)
            .ApplyTo(Engine::RectTransform::Of(view));
        view.AddComponent<Engine::RectMask>();
        // The whole view takes the drags, not only the rows.
        auto& catcher = view.AddComponent<Engine::Image>();
        catcher.SetTint(Engine::Color::Clear());
        catcher.SetRaycastTarget(true);
        Engine::Object& content = view.AddChild(WindowRoot("Content"));
        Place{{0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}}.ApplyTo(Engine::RectTransform::Of(content));
        auto& scroll = view.AddComponent<Engine::ScrollView>();
        scroll.SetContent(&Engine::RectTransform::Of(content));
        scroll.SetHorizontal(false);
        // The all-players board takes this slot whichever board is made first: the friends board
        // fills it only while it is empty. OnEnable therefore resets the scroll position of the
        // board on display.
        if (!parts.ScrollRect || !friendsOnly) parts.ScrollRect = &scroll;
        auto& viewer = content.AddComponent<LeaderboardDataViewer>(
            LeaderboardDataViewer::Config{&scroll, friendsOnly, RowSpacing,
                                          [&theme] { return BuildPlayerHighscoreItem(theme); }, RowHeight});
        (friendsOnly ? parts.FriendsViewer : parts.AllTimeViewer) = &viewer;
        return view;
    };
    // The friends board waits behind the all-players board, which is the one shown.
    addBoard("Friends Board", true).SetActive(false);
    addBoard("All Players Board", false);

    // Shared by the loading label and the error group, so both messages appear in the same area,
    // 200 units inside the list's top and bottom: the top is at 300 + 200 = 500.
    const Place message = Place::Fill(theme.Margin, ListTop + 200, theme.Margin, listBottom + 200);
    parts.LoadingLabel = &safe.AddChild(Label(theme, TextStyle::Body, message, "leaderboard_loading"));
    // The failure: a puzzled character above the words.
    parts.ErrorLabel = &safe.AddChild(WindowRoot("Error"));
    message.ApplyTo(Engine::RectTransform::Of(*parts.ErrorLabel));
    // The offset is half the character's size plus a gap, 130 + gap above the middle, so its lower
    // edge sits one gap above the middle. The words are centred 130 below the middle and are 200
    // high, so they start 30 below it and stay clear of the character.
    Engine::Object& token = parts.ErrorLabel->AddChild(CharacterToken(
        theme,
        Place::Center(ErrorCharacterSize, ErrorCharacterSize, 0, -ErrorCharacterSize / 2 - theme.Gap)));
    SetTokenCharacter(token, ErrorIcon, ErrorColor);
    AddBobbing(token, 10, 2.6f);
    Engine::Object& words = parts.ErrorLabel->AddChild(
        Label(theme, TextStyle::Body, Place::Center(1080 - 4 * theme.Margin, 200, 0, ErrorCharacterSize / 2),
              "leaderboard_error"));
    TextOf(words).SetWrap(true);

    // The social sign-ins: which networks are offered depends on the language.
    for (Engine::Object** container : {&parts.FacebookOnlyContainer, &parts.FacebookAndVkContainer}) {
        *container = &safe.AddChild(
            WindowRoot(container == &parts.FacebookOnlyContainer ? "Facebook Only" : "Facebook And Vk"));
        (*container)->SetActive(false);
    }

    // Parts is copied here, so its pointers must be set by now; a later change to the local parts
    // would not reach the screen.
    auto& screen = root->AddComponent<LeaderboardScreen>(parts);
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Secondary, "leaderboard_platform",
                                 Place::Bottom(PlatformBottom, theme.ButtonWidth, theme.ButtonHeight))),
            LeaderboardScreen::PlatformLeaderboardHandler, [&screen] { screen.PlatformLeaderboardClick(); });
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Primary, "back",
                                 Place::Bottom(CloseBottom, theme.ButtonWidth, theme.ButtonHeight))),
            LeaderboardScreen::CloseHandler, [&screen] { screen.CloseClick(); });
    return root;
}

}  // namespace Maivor::UI
