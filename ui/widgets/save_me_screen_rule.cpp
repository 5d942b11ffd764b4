/*
 * Builds one row of a rule list and switches it between looks. BuildSaveMeScreenRule stacks a
 * highlight, a card, a round badge and the texts, then hands pointers to them and the prepared
 * looks to the component on the row. SetData writes the number and description and applies the
 * look for the given type, and may be called again to refill the row. The row's object tree owns
 * the children; the component just points at them.
 */
#include "ui/widgets/save_me_screen_rule.h"

#include <algorithm>

#include "engine/runtime/object.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "engine/sdl/widgets.h"
#include "ui/kit/art.h"
#include "ui/kit/kit.h"
#include "ui/kit/rounded_box.h"

namespace Maivor::UI {

namespace {

constexpr float BadgeSize = 88;
constexpr float BadgeInset = 22;
// The badge ends at 22 + 88 = 110, which leaves 30 units before the description.
constexpr float TextLeft = 140;
// The three looks: earlier rules are quiet, the current one stands out as a light card with its number
// in the accent colour, later ones (asked before it in the round) plain.
constexpr float CardInset = 6;

}  // namespace

void SaveMeScreenRule::SetData(int number, const std::string& description, Type type) {
    if (_parts.NumberText) _parts.NumberText->SetText(std::to_string(number));
    if (_parts.DescriptionText) _parts.DescriptionText->SetText(description);
    // A type other than Prev and Current takes the Next look.
    const Config& look = type == Type::Prev      ? _parts.PrevConfig
                         : type == Type::Current ? _parts.CurConfig
                                                 : _parts.NextConfig;
    if (_parts.Highlight) {
        _parts.Highlight->SetColor(look.HighlightColor);
        _parts.Highlight->GetObject().SetActive(look.EnableHighlight);
    }
    if (_parts.Frame) {
        _parts.Frame->SetSprite(look.FrameSprite);
        _parts.Frame->SetTint(look.FrameColor);
    }
    if (_parts.NumberText) _parts.NumberText->SetTint(look.NumberColor);
    if (_parts.DescriptionText) _parts.DescriptionText->SetTint(look.TextColor);
}

std::unique_ptr<Engine::Object> BuildSaveMeScreenRule(const Theme& theme, float width, float height) {
    auto row = Engine::MakeRect("Rule", {0, 0, width, height});
    auto& rect = Engine::RectTransform::Of(*row);
    // Anchored to the parent's top edge but pivoted at its own centre: a row 160 high needs a Y of
    // 80 to sit flush with that edge.
    rect.AnchorMin = rect.AnchorMax = {0.5f, 0};
    rect.Pivot = {0.5f, 0.5f};
    // The highlight lies under the translucent card: shown, the card reads as the light surface.
    auto& highlight = RoundedBox::AddTo(*row, theme.CornerRadius, theme.Surface, false, "Highlight");
    Engine::RectTransform::Of(highlight.GetObject()).Stretch(CardInset, CardInset, CardInset, CardInset);
    auto& card =
        row->AddChild(Panel(theme, Place::Fill(CardInset, CardInset, CardInset, CardInset), theme.Glass));
    // Centres the badge in the card, which is CardInset smaller on each side: a height of 160
    // gives (160 - 12 - 88) / 2 = 30. Below a height of 100 the result is negative.
    const float badgeTop = (height - 2 * CardInset - BadgeSize) / 2;
    auto& frame =
        *card.AddChild(Picture(Art::Circle(), Place::At(BadgeInset, badgeTop, BadgeSize, BadgeSize)))
             .GetComponent<Engine::Image>();
    auto& number = TextOf(
        card.AddChild(Label(theme, TextStyle::Body, Place::At(BadgeInset, badgeTop, BadgeSize, BadgeSize))));
    auto& description =
        TextOf(card.AddChild(Label(theme, TextStyle::Body, Place::Fill(TextLeft, 14, 32, 14))));
    description.SetAlignment(Engine::TextAnchor::MiddleLeft);
    description.SetWrap(true);

    SaveMeScreenRule::Parts parts;
    parts.NumberText = &number;
    parts.DescriptionText = &description;
    parts.Highlight = &highlight;
    parts.Frame = &frame;
    const auto* circle = &Art::Circle();
    const Engine::Color lit = theme.Surface;
    // The values follow the field order of Config. Four of them are colours, so a swapped pair
    // would still compile.
    parts.PrevConfig = {false, lit, circle, theme.Glass, theme.Text, theme.Text};
    parts.CurConfig = {true, lit, circle, theme.Accent, theme.AccentText, theme.SurfaceText};
    parts.NextConfig = {false, lit, circle, theme.TextMuted.WithAlpha(0.5f), theme.Text, theme.Text};
    row->AddComponent<SaveMeScreenRule>(std::move(parts));
    return row;
}

}  // namespace Maivor::UI
