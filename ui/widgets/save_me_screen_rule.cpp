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
constexpr float TextLeft = 140;
// The three looks: earlier rules are quiet, the current one glows in the accent colour, later ones
// (asked before it in the round) plain.
constexpr std::uint8_t HighlightAlpha = 70;

}  // namespace

void SaveMeScreenRule::SetData(int number, const std::string& description, Type type) {
    if (_parts.NumberText) _parts.NumberText->SetText(std::to_string(number));
    if (_parts.DescriptionText) _parts.DescriptionText->SetText(description);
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
}

std::unique_ptr<Engine::Object> BuildSaveMeScreenRule(const Theme& theme, float width, float height) {
    auto row = Engine::MakeRect("Rule", {0, 0, width, height});
    auto& rect = Engine::RectTransform::Of(*row);
    rect.AnchorMin = rect.AnchorMax = {0.5f, 0};
    rect.Pivot = {0.5f, 0.5f};
    auto& highlight = RoundedBox::AddTo(*row, std::min(theme.CornerRadius, height / 2),
                                        theme.Accent.WithAlpha(HighlightAlpha / 255.0f), false, "Highlight");
    auto& card = row->AddChild(Panel(theme, Place::Fill(6, 6, 6, 6), theme.Glass));
    auto& frame = *card.AddChild(Picture(Art::Circle(), Place::At(BadgeInset, (height - 12 - BadgeSize) / 2,
                                                                  BadgeSize, BadgeSize)))
                       .GetComponent<Engine::Image>();
    auto& number = TextOf(card.AddChild(Label(
        theme, TextStyle::Body, Place::At(BadgeInset, (height - 12 - BadgeSize) / 2, BadgeSize, BadgeSize))));
    auto& description = TextOf(card.AddChild(Label(theme, TextStyle::Body, Place::Fill(TextLeft, 8, 28, 8))));
    description.SetAlignment(Engine::TextAnchor::MiddleLeft);
    description.SetWrap(true);

    SaveMeScreenRule::Parts parts;
    parts.NumberText = &number;
    parts.DescriptionText = &description;
    parts.Highlight = &highlight;
    parts.Frame = &frame;
    const auto* circle = &Art::Circle();
    const Engine::Color highlightColor = theme.Accent.WithAlpha(HighlightAlpha / 255.0f);
    parts.PrevConfig = {false, highlightColor, circle, theme.Glass};
    parts.CurConfig = {true, highlightColor, circle, theme.Accent};
    parts.NextConfig = {false, highlightColor, circle, theme.TextMuted.WithAlpha(0.5f)};
    row->AddComponent<SaveMeScreenRule>(std::move(parts));
    return row;
}

}  // namespace Maivor::UI
