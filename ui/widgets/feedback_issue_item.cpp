/*
 * Builds a feedback row and gives access to its text and check state. The component keeps no state
 * of its own: its methods forward to the Text and the Toggle that BuildFeedbackIssueItem creates,
 * and the toggle's value is the one record of whether the issue is chosen.
 */
#include "ui/widgets/feedback_issue_item.h"

#include "engine/runtime/object.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "engine/sdl/toggle.h"
#include "ui/kit/fit_text.h"
#include "ui/kit/kit.h"
#include "ui/kit/rounded_box.h"

namespace Maivor::UI {

namespace {

constexpr float BoxSize = 68;
constexpr float BoxRadius = 18;
constexpr float BoxLeft = 32;
constexpr float CheckGlyphSize = 52;
// 32 + 68 + 30 = 130: the text starts 30 to the right of the box.
constexpr float TextLeft = BoxLeft + BoxSize + 30;

}  // namespace

std::string FeedbackIssueItem::Text() const {
    return _issueText.Content();
}

void FeedbackIssueItem::SetText(std::string text) {
    _issueText.SetText(std::move(text));
}

bool FeedbackIssueItem::Checked() const {
    return _toggle.IsOn();
}

void FeedbackIssueItem::SetChecked(bool checked) {
    _toggle.SetIsOn(checked);
}

void FeedbackIssueItem::SetKey(std::string_view key) {
    // The handler does nothing because Checked reads the toggle itself; it is registered for its
    // name, so key "ads" gives "FeedbackIssueItem.Toggle ads".
    _toggle.OnChanged(std::string(ToggleName) + " " + std::string(key), [](bool) {});
}

std::unique_ptr<Engine::Object> BuildFeedbackIssueItem(const Theme& theme, const Place& place) {
    auto line = WindowRoot("Issue");
    place.ApplyTo(Engine::RectTransform::Of(*line));
    RoundedBox::AddTo(*line, theme.CornerRadius / 2, theme.Glass);

    Engine::Object& box = line->AddChild(WindowRoot("Check Box"));
    auto& boxRect = Engine::RectTransform::Of(box);
    // Anchors and pivot at the left middle keep the box vertically centred whatever height the
    // caller gives the row.
    boxRect.AnchorMin = {0, 0.5f};
    boxRect.AnchorMax = {0, 0.5f};
    boxRect.Pivot = {0, 0.5f};
    boxRect.AnchoredPosition = {BoxLeft, 0};
    boxRect.SizeDelta = {BoxSize, BoxSize};
    RoundedBox::AddTo(box, BoxRadius, theme.Surface, false);
    // Checked: the box fills with the accent colour under a tick.
    Engine::Object& check = box.AddChild(WindowRoot("Checkmark"));
    Place::Fill().ApplyTo(Engine::RectTransform::Of(check));
    RoundedBox::AddTo(check, BoxRadius, theme.Accent, false);
    Engine::Text& tick = TextOf(check.AddChild(Label(theme, TextStyle::Heading, Place::Fill())));
    tick.SetText("\u2713");
    SetTextSize(tick.GetObject(), CheckGlyphSize);
    tick.SetTint(theme.AccentText);

    TextStyleSpec spec = theme.Style(TextStyle::Body);
    Engine::Text& text =
        TextOf(line->AddChild(Label(theme, TextStyle::Body, Place::Fill(TextLeft, 0, 24, 0))));
    text.SetAlignment(Engine::TextAnchor::MiddleLeft);
    text.SetFontSize(spec.Size * 0.9f);
    // The issue stays on its row's one line: a longer translation shrinks instead of touching its edges.
    text.SetWrap(false);
    // FontSize is read after the reduction above, so FitText receives nine tenths of the body
    // size.
    text.GetObject().AddComponent<FitText>(text, text.FontSize());

    auto& toggle = line->AddComponent<Engine::Toggle>();
    // The accent fill and the tick are one subtree, so the toggle switches both together.
    toggle.SetCheckmark(&check);
    toggle.SetTargetGraphic(nullptr);
    line->AddComponent<FeedbackIssueItem>(text, toggle);
    return line;
}

}  // namespace Maivor::UI
