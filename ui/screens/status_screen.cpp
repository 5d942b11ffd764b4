/*
 * Builds the status window and handles its three buttons. BuildStatusScreen lays out a title, a
 * subtitle, a character token and a column of buttons, then hands the methods of the StatusScreen
 * component on the root to those buttons. The two handlers that leave the window must first win
 * the hiding press. The leaderboard one only checks that the window is not already being hidden,
 * since it opens no other screen of this program.
 */
#include "ui/screens/status_screen.h"

#include "engine/sdl/image.h"
#include "framework/social/social_network_manager.h"
#include "ui/common/sound_controller.h"
#include "ui/kit/art.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/screen_manager.h"
#include "ui/window_catalog.h"

namespace Maivor::UI {
namespace {

// Layout, from the top and the bottom of the safe area.
constexpr float TitleTop = 170;
constexpr float TitleHeight = 130;
constexpr float SubtitleTop = 310;
constexpr float TokenSize = 560;
constexpr float TokenOffset = -60;
constexpr float ButtonStep = 170;
constexpr float BackBottom = 150;
// The character on the stand, and its colour.
constexpr std::string_view StandIcon = "Owl";
constexpr std::string_view StandColor = "Yellow";

}  // namespace

void StatusScreen::ShowLeaderboard() {
    if (IsBeingHidden()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    Denovra::SocialNetwork::SocialNetworkManager::PlatformNetwork().ShowLeaderBoardUI();
}

void StatusScreen::ShowStatistics() {
    // A refused press ends here, before the sound and before the screen manager is asked for
    // anything. Back does the same.
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    ScreenManager::ShowScreen(ScreenType::PlayerStatistics);
}

void StatusScreen::Back() {
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::Close);
    ScreenManager::ShowPreviousScreen();
}

std::unique_ptr<Engine::Object> BuildStatusScreen(const Theme& theme) {
    auto root = WindowRoot("Status");
    root->AddChild(Background(theme));
    Engine::Object& safe = root->AddChild(SafeArea());
    safe.AddChild(
        Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin), "status_title"));
    safe.AddChild(
        Label(theme, TextStyle::Caption, Place::TopRow(SubtitleTop, 110, theme.Margin), "status_subtitle"));

    // A character on a token, with a star over it, in the middle of whatever room there is.
    Engine::Object& token =
        safe.AddChild(CharacterToken(theme, Place::Center(TokenSize, TokenSize, 0, TokenOffset)));
    SetTokenCharacter(token, StandIcon, StandColor);
    // The bob is a share of the token, 0.04 of 560 or 22.4 units, so it follows a change of
    // TokenSize.
    AddBobbing(token, TokenSize * 0.04f, 2.4f);
    // A child of the token rather than of the safe area, so it keeps to the token's corner while
    // the token bobs.
    Engine::Object& star =
        token.AddChild(Picture(Art::Asset("ui/star.svg"), Place::TopRight(-10, -10, 170, 170)));
    star.GetComponent<Engine::Image>()->SetTint(theme.Accent);

    // Added before the buttons because their handlers capture it by reference.
    auto& screen = root->AddComponent<StatusScreen>();
    // The column grows upwards: Back at 150, statistics at 320, leaderboard at 490. Without the
    // statistics window the leaderboard takes 320, so no gap is left.
    float bottom = BackBottom;
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Secondary, "back",
                                 Place::Bottom(bottom, theme.ButtonWidth, theme.ButtonHeight))),
            StatusScreen::BackHandler, [&screen] { screen.Back(); });
    // Statistics only where this game builds them.
    if (HasWindow(ScreenType::PlayerStatistics)) {
        bottom += ButtonStep;
        OnClick(safe.AddChild(Button(theme, ButtonStyle::Secondary, "status_statistics",
                                     Place::Bottom(bottom, theme.ButtonWidth, theme.ButtonHeight))),
                StatusScreen::StatisticsHandler, [&screen] { screen.ShowStatistics(); });
    }
    bottom += ButtonStep;
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Primary, "status_leaderboard",
                                 Place::Bottom(bottom, theme.ButtonWidth, theme.ButtonHeight))),
            StatusScreen::LeaderboardHandler, [&screen] { screen.ShowLeaderboard(); });
    return root;
}

}  // namespace Maivor::UI
