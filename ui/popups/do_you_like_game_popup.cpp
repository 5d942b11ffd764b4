/*
 * Decides when to ask whether the player likes the game, and records the answer. The static
 * methods share one stored record: GameStarted counts it down, TryShow asks once the count has run
 * out and sets the next interval, and AllowShow closes the schedule to both. The click handlers
 * read the record afresh, write the answer into it and move on to the next screen. Each change is
 * a read, an edit and a SetStatus, so an edit that is not stored is lost.
 */
#include "ui/popups/do_you_like_game_popup.h"

#include "engine/runtime/log.h"
#include "framework/social/client_profile.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "ui/common/sound_controller.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/kit/show_hide_animation.h"
#include "ui/screen_manager.h"

namespace Maivor::UI {

using Denovra::Utility::EncryptedPlayerPrefs;

namespace {

constexpr float FrameHeight = 790;
constexpr float MascotSize = 260;
constexpr std::string_view MascotIcon = "Fox";
constexpr std::string_view MascotColor = "Red";
// The mascot straddles the frame's top edge, so its lower 130 units lie inside. The title starts
// 40 below that, at 170, and the text at 170 + 110 + 18 = 298.
constexpr float TitleTop = MascotSize / 2 + 40;
constexpr float TitleHeight = 110;
constexpr float TextTop = TitleTop + TitleHeight + 18;
constexpr float TextHeight = 210;  // three lines of a longer translation
constexpr float ButtonWidth = 360;
constexpr float ButtonBottom = 64;
constexpr float CloseSize = 110;
constexpr float CloseGlyphSize = 64;

const std::string& AppVersion() {
    return Denovra::Utility::ClientProfile::Current().BundleVersion;
}

}  // namespace

DoYouLikeGamePopup::LikeStatus DoYouLikeGamePopup::Status() {
    return EncryptedPlayerPrefs::GetObjectOrEmpty<LikeStatus>(StatusKey, LikeStatus{});
}

// A failed store is only logged; callers are not told and carry on as usual.
void DoYouLikeGamePopup::SetStatus(const LikeStatus& status) {
    if (const auto stored = EncryptedPlayerPrefs::SetObject(StatusKey, status); !stored)
        Engine::Log::Error("Cannot store the like status: " + stored.Error());
}

bool DoYouLikeGamePopup::AllowShow() {
    const LikeStatus status = Status();
    if (status.TotalShows >= MaxShows) return false;
    if (!status.Answer) return true;
    if (*status.Answer) return false;
    // Reached only after a no. An empty ShownInVersion compares unequal to any version, so it
    // allows the question too.
    return status.ShownInVersion != AppVersion();
}

bool DoYouLikeGamePopup::LikesGame() {
    // No answer yet also gives false, so this cannot tell a no from a question still open.
    return Status().Answer.value_or(false);
}

void DoYouLikeGamePopup::GameStarted() {
    // While the schedule is closed the count stands still. After a no it stays at 3 until the app
    // version changes, and only games started from then on bring it down.
    if (!AllowShow()) return;
    LikeStatus status = Status();
    --status.GamesToShowRemaining;
    SetStatus(status);
}

bool DoYouLikeGamePopup::TryShow() {
    if (!AllowShow()) return false;
    LikeStatus status = Status();
    // Zero or less means due: a new record goes 3, 2, 1, 0 and is due after the third game. The
    // count may fall below zero if more games start before this is called.
    if (status.GamesToShowRemaining > 0) {
        SetStatus(status);
        return false;
    }
    (void)ScreenManager::ShowPopup(PopupType::DoYouLikeGame);
    // TotalShows is tested before it is raised, so the first showing sets 5 and later ones 10. If
    // the question is never answered and this runs after every game, it is asked after games 3, 8,
    // 18, 28 and 38, and then MaxShows ends it.
    status.GamesToShowRemaining = status.TotalShows == 0 ? SecondTimeShowInterval : OtherTimesShowInterval;
    ++status.TotalShows;
    status.ShownInVersion = AppVersion();
    SetStatus(status);
    return true;
}

// The answer is stored before the screen changes. A yes makes AllowShow false for good, so the
// count no longer matters.
void DoYouLikeGamePopup::YesClick() {
    if (!TakeHidingPress()) return;
    LikeStatus status = Status();
    status.Answer = true;
    SetStatus(status);
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    ScreenManager::HideCurrentPopup();
    ScreenManager::ShowScreen(ScreenType::Rate);
}

void DoYouLikeGamePopup::NoClick() {
    if (!TakeHidingPress()) return;
    LikeStatus status = Status();
    status.Answer = false;
    // Replaces the longer interval that TryShow set when it asked the question.
    status.GamesToShowRemaining = AfterUpdateShowInterval;
    SetStatus(status);
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    ScreenManager::HideCurrentPopup();
    ScreenManager::ShowScreen(ScreenType::FeedbackBegin);
}

// Leaves the record alone, so the question stays open and the interval set by TryShow applies. The
// inherited back key does not change the record either.
void DoYouLikeGamePopup::CloseClick() {
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::Close);
    ScreenManager::HideCurrentPopup();
}

std::unique_ptr<Engine::Object> BuildDoYouLikeGamePopup(const Theme& theme) {
    auto root = WindowRoot("Do You Like Game");
    root->AddChild(Dimmer(theme));
    Engine::Object& frame = root->AddChild(PopupFrame(theme, {theme.PopupWidth, FrameHeight}));
    Engine::Object& mascot =
        frame.AddChild(CharacterToken(theme, Place::Top(-MascotSize / 2, MascotSize, MascotSize)));
    SetTokenCharacter(mascot, MascotIcon, MascotColor);
    frame.AddChild(SurfaceLabel(theme, TextStyle::Heading, Place::TopRow(TitleTop, TitleHeight, theme.Margin),
                                "like_title"));
    TextOf(frame.AddChild(SurfaceLabel(theme, TextStyle::Body,
                                       Place::TopRow(TextTop, TextHeight, theme.Margin), "like_text")))
        .SetWrap(true);
    auto& popup = root->AddComponent<DoYouLikeGamePopup>();
    // Half a button plus half the gap: shifted this far to either side of the middle, the two
    // buttons stand exactly theme.Gap apart.
    const float offset = (ButtonWidth + theme.Gap) / 2;
    OnClick(frame.AddChild(Button(theme, ButtonStyle::OnSurface, "like_no",
                                  Place::Bottom(ButtonBottom, ButtonWidth, theme.ButtonHeight, -offset))),
            std::string(DoYouLikeGamePopup::NoClickName), [&popup] { popup.NoClick(); });
    OnClick(frame.AddChild(Button(theme, ButtonStyle::Primary, "like_yes",
                                  Place::Bottom(ButtonBottom, ButtonWidth, theme.ButtonHeight, offset))),
            std::string(DoYouLikeGamePopup::YesClickName), [&popup] { popup.YesClick(); });
    Engine::Object& close =
        frame.AddChild(Button(theme, ButtonStyle::Quiet, "", Place::TopRight(24, 24, CloseSize, CloseSize)));
    // The multiplication sign serves as the closing cross; it is set as literal text and needs no
    // translation.
    TextOf(close).SetText("\u00d7");
    TextOf(close).SetTint(theme.SurfaceMuted);
    SetTextSize(close, CloseGlyphSize);
    OnClick(close, std::string(DoYouLikeGamePopup::CloseClickName), [&popup] { popup.CloseClick(); });
    AddShowHideAnimation(*root, theme.PopupShow, theme.PopupHide, &frame);
    return root;
}

}  // namespace Maivor::UI
