/*
 * Builds the message step's object tree and runs its three exits: send, close and back. The issue
 * comes from the static key kept by FeedbackBeginScreen, which is translated when this screen is
 * enabled and again on sending, while the message itself lives in the text input. Each exit first
 * asks TakeHidingPress, then ends the edit, and only after that changes screens.
 */
#include "ui/screens/feedback_end_screen.h"

#include "engine/runtime/object.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "engine/sdl/text_input.h"
#include "framework/localization/localization.h"
#include "framework/network/feedback_collector.h"
#include "ui/common/sound_controller.h"
#include "ui/kit/kit.h"
#include "ui/screen_manager.h"
#include "ui/screens/feedback_begin_screen.h"

namespace Maivor::UI {

using Denovra::Localization::Localization;

namespace {

// Layout: the title, the chosen issue and the field from the top of the safe area; the buttons at the
// bottom; the field takes the room between.
constexpr float TitleTop = 150;
constexpr float TitleHeight = 130;
constexpr float IssueTop = 290;
constexpr float IssueHeight = 90;
// The rows stack with fixed gaps: the title ends at 150 + 130 = 280, 10 above the issue, and the
// issue ends at 290 + 90 = 380, 30 above the field. Moving one row means checking the next.
constexpr float FieldTop = 410;
constexpr float FieldPadding = 40;
// Also sets the field's lower edge, which stops theme.ButtonHeight + theme.Gap above this value.
constexpr float SendBottom = 330;
constexpr float CloseBottom = 150;

}  // namespace

void FeedbackEndScreen::OnEnable() {
    // An empty key means no issue has been chosen yet; the line is then left blank instead of
    // looking up an empty key.
    const std::string& key = FeedbackBeginScreen::IssueKey();
    _issueText.SetText(key.empty() ? std::string() : Localization::Get(key));
}

void FeedbackEndScreen::SendClick() {
    // A refused press stops here, before anything is submitted or any screen changes.
    if (!TakeHidingPress()) return;
    _feedbackInput.EndEdit();
    Denovra::Utility::FeedbackCollector::SubmitFeedback(Localization::Get(FeedbackBeginScreen::IssueKey()),
                                                        _feedbackInput.Value());
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    // Out of both steps of the form: the two changes run one after the other.
    ScreenManager::ShowPreviousScreen();
    ScreenManager::ShowPreviousScreen();
    (void)ScreenManager::ShowPopup(PopupType::Ok, ThankYouKey);
}

void FeedbackEndScreen::CloseClick() {
    if (!TakeHidingPress()) return;
    _feedbackInput.EndEdit();
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::Close);
    // One call leaves this step and the other the issue list under it; Back makes only the first.
    ScreenManager::ShowPreviousScreen();
    ScreenManager::ShowPreviousScreen();
}

void FeedbackEndScreen::Back() {
    if (!TakeHidingPress()) return;
    _feedbackInput.EndEdit();
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::Close);
    ScreenManager::ShowPreviousScreen();
}

std::unique_ptr<Engine::Object> BuildFeedbackEndScreen(const Theme& theme) {
    auto root = WindowRoot("Feedback End");
    root->AddChild(Background(theme));
    Engine::Object& safe = root->AddChild(SafeArea());
    safe.AddChild(Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin),
                        "feedback_end_title"));
    Engine::Text& issue = TextOf(
        safe.AddChild(Label(theme, TextStyle::Body, Place::TopRow(IssueTop, IssueHeight, theme.Margin))));
    issue.SetTint(theme.Accent);

    // The message field: a light panel over the room between the issue and the buttons.
    Engine::Object& field =
        safe.AddChild(Panel(theme, Place::Fill(theme.Margin, FieldTop, theme.Margin,
                                               SendBottom + theme.ButtonHeight + theme.Gap)));
    field.SetName("_feedbackInput");  // the name scripts type into
    auto& input = field.AddComponent<Engine::TextInput>();
    input.SetCharacterLimit(FeedbackEndScreen::MaxMessageLength);
    const Place inside = Place::Fill(FieldPadding, FieldPadding, FieldPadding, FieldPadding);
    Engine::Text& typed = TextOf(field.AddChild(SurfaceLabel(theme, TextStyle::Body, inside)));
    typed.SetWrap(true);
    typed.SetAlignment(Engine::TextAnchor::UpperLeft);
    input.SetTextElement(&typed);
    // The hint shares the typed text's rectangle, wrapping and alignment, so it stands where the
    // first typed line will appear.
    Engine::Object& hint = field.AddChild(SurfaceLabel(theme, TextStyle::Body, inside, "feedback_end_hint"));
    TextOf(hint).SetWrap(true);
    TextOf(hint).SetAlignment(Engine::TextAnchor::UpperLeft);
    TextOf(hint).SetTint(theme.SurfaceMuted);
    input.SetPlaceholder(&hint);

    // The screen keeps references to the input and the issue text, and the click handlers keep one
    // to the screen. All of them live in the tree under root, so the tree must stay whole while
    // its buttons can be pressed.
    auto& screen = root->AddComponent<FeedbackEndScreen>(input, issue);
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Primary, "feedback_send",
                                 Place::Bottom(SendBottom, theme.ButtonWidth, theme.ButtonHeight))),
            std::string(FeedbackEndScreen::SendClickName), [&screen] { screen.SendClick(); });
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Secondary, "feedback_close",
                                 Place::Bottom(CloseBottom, theme.ButtonWidth, theme.ButtonHeight))),
            std::string(FeedbackEndScreen::CloseClickName), [&screen] { screen.CloseClick(); });
    return root;
}

}  // namespace Maivor::UI
