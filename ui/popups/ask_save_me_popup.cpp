/*
 * Fills in and answers the popup that offers to continue a lost round. BuildAskSaveMePopup makes
 * the window tree and hands the component pointers to the two parts that change; OnEnable sets
 * those parts from the current game at each showing. Both buttons and the back key end in Close,
 * which hides the window before the promise is settled. Only an acceptance goes through
 * ShowRewardedAdWithRetry, whose answer becomes the popup's answer.
 */
#include "ui/popups/ask_save_me_popup.h"

#include <cmath>

#include "core/play/game.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "framework/common_analytics/analytics_helper.h"
#include "framework/localization/localization.h"
#include "framework/utility/format.h"
#include "ui/common/sound_controller.h"
#include "ui/kit/kit.h"
#include "ui/kit/show_hide_animation.h"
#include "ui/screen_manager.h"
#include "ui/widgets/error_display.h"

namespace Maivor::UI {

namespace {

constexpr float FrameHeight = 1120;
constexpr float TitleTop = 64;
constexpr float TextTop = 190;
constexpr float TextHeight = 150;
constexpr float TimeTop = 370;
constexpr float TimeHeight = 160;
// Below the time line the lives start here. Alone, they are centred on the span from 370 to 700,
// so they start at 535 - 60 = 475.
constexpr float LivesTop = 580;
constexpr float LivesHeight = 120;
// Without a time line the lives take the middle of the room the two share.
constexpr float LivesTopAlone = (TimeTop + LivesTop + LivesHeight) / 2 - LivesHeight / 2;
constexpr float BulbSize = 96;
constexpr float BulbSpacing = 116;
constexpr float AcceptBottom = 190;
constexpr float DeclineBottom = 50;
constexpr float DeclineHeight = 110;

}  // namespace

using Denovra::Localization::Localization;

void AskSaveMePopup::OnEnable() {
    PopupBase::OnEnable();
    // With no current game both parts simply keep the state they already have.
    const Core::Game* game = Core::Game::Current();
    if (game == nullptr) return;
    // The round time used up so far. With a total of 300 and 299.6 remaining it is 0.4, which
    // rounds to 0 and hides the line; 0.5 would round up to 1 and show it.
    const auto added = static_cast<float>(game->TotalRoundTime - game->TimeRemaining);
    // The line shows whole seconds: when they round to nothing (lost by errors at once) there is no time
    // to give back, and "+ 0 s" would promise a gain that is not there.
    const bool timeShown = std::round(added) >= 1;
    // Visibility here and the lives' position below are set in both cases, so nothing carries over
    // from an earlier showing.
    if (_parts.TimeAddText) {
        _parts.TimeAddText->GetObject().SetActive(timeShown);
        if (timeShown)
            _parts.TimeAddText->SetText(
                Denovra::Utility::FormatComposite(TimeAddFormat, added, Localization::Get("seconds_short")));
    }
    if (_parts.Lives) {
        Engine::RectTransform::Of(_parts.Lives->GetObject()).AnchoredPosition.Y =
            timeShown ? _parts.LivesTop : _parts.LivesTopAlone;
        // The same count as the game screen's lives: a bulb more would promise a life the game lacks.
        _parts.Lives->SetMaxErrors(game->MaxErrors);
        _parts.Lives->SetErrors(game->RoundErrorsMade);
    }
}

// PopupBase::Close is not virtual, so the base Back would run the base version; Back is overridden
// in this class to arrive here. A press that TakeHidingPress refuses has no effect at all.
void AskSaveMePopup::Close(bool result) {
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    ScreenManager::HideCurrentPopup();
    if (!result) {
        _promise.Resolve(false);
        return;
    }
    // The callback captures a copy of the promise and not the popup, so it does not touch the
    // component after the window has been hidden.
    ShowRewardedAdWithRetry().Then([promise = _promise](bool granted) mutable { promise.Resolve(granted); });
}

// The promise is already resolved when it is returned; Close still chains on it with Then, so the
// caller does not depend on when the grant is settled.
Engine::Promise<bool> AskSaveMePopup::ShowRewardedAdWithRetry() {
    // The ad type is not sent with the event.
    Common::AnalyticsHelper::LogAd("", Common::AdShowResult::Success);
    Engine::Promise<bool> granted;
    granted.Resolve(true);
    return granted;
}

std::unique_ptr<Engine::Object> BuildAskSaveMePopup(const Theme& theme) {
    auto root = WindowRoot("Ask Save Me");
    root->AddChild(Dimmer(theme));
    auto& frame = root->AddChild(PopupFrame(theme, {theme.PopupWidth, FrameHeight}));
    frame.AddChild(SurfaceLabel(theme, TextStyle::Heading, Place::Top(TitleTop, theme.PopupWidth - 120, 100),
                                "ask_save_me_title"));
    TextOf(frame.AddChild(SurfaceLabel(theme, TextStyle::Body, Place::TopRow(TextTop, TextHeight, 70),
                                       "ask_save_me_text")))
        .SetWrap(true);
    auto& time =
        TextOf(frame.AddChild(SurfaceLabel(theme, TextStyle::Number, Place::Top(TimeTop, 700, TimeHeight))));
    time.SetTint(theme.SurfaceText);
    auto& livesObject = frame.AddChild(
        BuildErrorDisplay(theme, Place::TopRow(LivesTop, LivesHeight, 60), BulbSize, BulbSpacing));
    // Added after the labels because Parts needs pointers to them. The click handlers below hold a
    // reference to this component, which belongs to the same window tree as their buttons.
    auto& popup = root->AddComponent<AskSaveMePopup>(
        AskSaveMePopup::Parts{&time, livesObject.GetComponent<ErrorDisplay>(), LivesTop, LivesTopAlone});
    OnClick(frame.AddChild(Button(theme, ButtonStyle::Primary, "ask_save_me_yes",
                                  Place::Bottom(AcceptBottom, theme.PopupWidth - 200, theme.ButtonHeight))),
            std::string(AskSaveMePopup::SaveClickName), [&popup] { popup.SaveClick(); });
    OnClick(frame.AddChild(Button(theme, ButtonStyle::OnSurface, "ask_save_me_no",
                                  Place::Bottom(DeclineBottom, theme.PopupWidth - 200, DeclineHeight))),
            std::string(AskSaveMePopup::DeclineClickName), [&popup] { popup.DeclineClick(); });
    AddShowHideAnimation(*root, theme.PopupShow, theme.PopupHide, &frame);
    return root;
}

}  // namespace Maivor::UI
