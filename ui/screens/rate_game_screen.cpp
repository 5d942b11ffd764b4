/*
 * Builds the rating window and keeps the stored record that decides whether it may appear again.
 * Each function that changes the record reads it from the encrypted preferences, alters one field
 * and writes the whole record back, so no copy is held in the component. Enabling the window
 * counts a showing, and pressing rate sets the flag that makes AllowShow false from then on. Both
 * buttons end by returning to the previous screen.
 */
#include "ui/screens/rate_game_screen.h"

#include "engine/runtime/log.h"
#include "engine/runtime/url_opener.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "framework/social/client_profile.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "ui/common/sound_controller.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/popups/do_you_like_game_popup.h"
#include "ui/screen_manager.h"

namespace Maivor::UI {

using Denovra::Utility::EncryptedPlayerPrefs;

namespace {

// Layout: the title and the text at the top, the characters and the stars in the middle, the buttons at
// the bottom of the safe area.
constexpr float TitleTop = 200;
constexpr float TitleHeight = 140;
constexpr float TextTop = 360;
constexpr float TextHeight = 200;
constexpr float StageHeight = 700;
constexpr float StageOffset = 80;
constexpr float StarSize = 150;
// Centre to centre: with stars 150 wide this leaves 20 between neighbours.
constexpr float StarSpacing = 170;
// Measured from the top of the stage, not of the safe area: the stars span 480 to 630 of its 700,
// below the tallest character, which ends at 360.
constexpr float StarsTop = 480;
constexpr float RateBottom = 330;
constexpr float LaterBottom = 150;
// The characters cheering: asset name, colour, centre x from the middle, top, size.
struct Cheerer {
    std::string_view Icon;
    std::string_view Color;
    float X, Top, Size, Period;
};
constexpr Cheerer Cheerers[] = {
    {"Bee", "Yellow", -310, 90, 210, 1.8f},
    {"Owl", "Blue", 0, 0, 360, 2.5f},
    {"Frog", "Green", 310, 90, 210, 2.1f},
};

}  // namespace

RateGameScreen::StatusData RateGameScreen::Status() {
    return EncryptedPlayerPrefs::GetObjectOrEmpty<StatusData>(StatusKey);
}

void RateGameScreen::SetStatus(const StatusData& status) {
    // A failed write is only logged and the caller carries on, so the change is missing the next
    // time the record is read.
    if (const auto stored = EncryptedPlayerPrefs::SetObject(StatusKey, status); !stored)
        Engine::Log::Error("Cannot store the rating status: " + stored.Error());
}

bool RateGameScreen::AllowShow() {
    const StatusData status = Status();
    // With four showings counted the window is still allowed; that showing raises the count to
    // five, and 5 < MaxShows is then false.
    return status.TotalShows < MaxShows && !status.Rated && DoYouLikeGamePopup::LikesGame();
}

void RateGameScreen::GameStarted() {
    // Once the player has rated or the showings are used up, new games leave the record untouched.
    if (!AllowShow()) return;
    StatusData status = Status();
    --status.GamesToShowRemaining;
    SetStatus(status);
}

void RateGameScreen::OnEnable() {
    StatusData status = Status();
    // Counted when the window is enabled, so a showing uses up one of MaxShows whichever button is
    // pressed.
    ++status.TotalShows;
    SetStatus(status);
}

void RateGameScreen::RateClick() {
    // A refused press stops here, before any sound, store page or change to the record.
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    const std::string& address = Denovra::Utility::ClientProfile::Current().StoreUrl;
    if (address.empty())
        Engine::Log::Warning("RateGameScreen: the profile names no store page (StoreUrl); nothing to open");
    else if (const auto opened = Engine::UrlOpener::Open(address); !opened)
        Engine::Log::Error("RateGameScreen: " + opened.Error());
    // Reached whether the page opened, failed to open or had no address. The record is read
    // afresh, so the showing counted in OnEnable is kept.
    StatusData status = Status();
    status.Rated = true;
    SetStatus(status);
    ScreenManager::ShowPreviousScreen();
}

void RateGameScreen::LaterClick() {
    // Rated stays as it was, so the window may be shown again while showings remain.
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::Close);
    ScreenManager::ShowPreviousScreen();
}

std::unique_ptr<Engine::Object> BuildRateGameScreen(const Theme& theme) {
    auto root = WindowRoot("Rate Game");
    root->AddChild(Background(theme));
    Engine::Object& safe = root->AddChild(SafeArea());
    safe.AddChild(
        Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin), "rate_title"));
    TextOf(safe.AddChild(
               Label(theme, TextStyle::Body, Place::TopRow(TextTop, TextHeight, theme.Margin), "rate_text")))
        .SetWrap(true);

    Engine::Object& stage = safe.AddChild(WindowRoot("Stage"));
    Place::Center(1080, StageHeight, 0, StageOffset).ApplyTo(Engine::RectTransform::Of(stage));
    for (const Cheerer& cheerer : Cheerers) {
        Engine::Object& token = stage.AddChild(
            CharacterToken(theme, Place::Top(cheerer.Top, cheerer.Size, cheerer.Size, cheerer.X)));
        SetTokenCharacter(token, cheerer.Icon, cheerer.Color);
        // The swing follows the size, 18 for the 360 owl and 10.5 for the others, and the
        // differing periods keep the three from moving in step.
        AddBobbing(token, cheerer.Size * 0.05f, cheerer.Period);
    }
    for (int star = 0; star < 5; ++star) {
        Engine::Text& text = TextOf(stage.AddChild(
            Label(theme, TextStyle::Number,
                  Place::Top(StarsTop, StarSize, StarSize, (static_cast<float>(star) - 2) * StarSpacing))));
        text.SetText("\u2605");
        text.SetTint(theme.Accent);
    }

    // The click handlers below capture this component by reference, so it has to exist before them
    // and outlive the buttons; both belong to the root's tree.
    auto& screen = root->AddComponent<RateGameScreen>();
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Primary, "rate_now",
                                 Place::Bottom(RateBottom, theme.ButtonWidth, theme.ButtonHeight))),
            std::string(RateGameScreen::RateClickName), [&screen] { screen.RateClick(); });
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Secondary, "rate_later",
                                 Place::Bottom(LaterBottom, theme.ButtonWidth, theme.ButtonHeight))),
            std::string(RateGameScreen::LaterClickName), [&screen] { screen.LaterClick(); });
    return root;
}

}  // namespace Maivor::UI
