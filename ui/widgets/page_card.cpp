/*
 * Builds the card from the outside in: a glass panel, a spread column inside it, then a picture
 * group and a words group handed to the column in that order, top to bottom. The column places the
 * two groups, while the token, heading and text are laid out inside their own group. The returned
 * pointers refer to objects in the page's tree and are valid only as long as those objects live.
 */
#include "ui/widgets/page_card.h"

#include "engine/runtime/object.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "engine/sdl/widgets.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/widgets/spread_column.h"

namespace Maivor::UI {
namespace {

// The token bobs inside its own group, so the column places the group and the bobbing moves the token.
constexpr float BobShare = 0.04f;
constexpr float BobPeriod = 2.3f;
// The picture and the words stay a group: on a tall card the room left over goes above and below them.
constexpr SpreadColumn::Settings Spread{24, 100, 0.5f};

}  // namespace

PageCard AddPageCard(const Theme& theme, Engine::Object& page, const PageCardSizes& sizes,
                     std::string headingKey, std::string textKey) {
    PageCard made;
    Engine::Object& card =
        page.AddChild(Panel(theme, Place::Fill(theme.Margin, 0, theme.Margin, theme.Gap), theme.Glass));
    card.SetName("Card");
    made.Card = &card;
    Engine::Object& column =
        card.AddChild(MakeSpreadColumn(Place::Fill(0, sizes.Padding, 0, sizes.Padding), Spread));
    auto& spread = *column.GetComponent<SpreadColumn>();

    Engine::Object& picture =
        column.AddChild(Engine::MakeRect("Picture", {0, 0, sizes.TokenSize, sizes.TokenSize}));
    Place::Top(0, sizes.TokenSize, sizes.TokenSize).ApplyTo(Engine::RectTransform::Of(picture));
    made.Token = &picture.AddChild(CharacterToken(theme, Place::Fill()));
    // The bob's size comes from the token's smallest size, 320 * 0.04 = 12.8 by default, and is
    // not recomputed here when the token grows.
    AddBobbing(*made.Token, sizes.TokenSize * BobShare, BobPeriod);
    spread.Add(picture, sizes.TokenGrow, true);

    // The gap counts only with a heading. With none, the default height is 360 and the text starts
    // at 0; a heading of 80 puts the text at 80 plus the gap.
    const float wordsHeight =
        sizes.HeadingHeight + (sizes.HeadingHeight > 0 ? theme.SmallGap : 0) + sizes.TextHeight;
    Engine::Object& words = column.AddChild(Engine::MakeRect("Words", {0, 0, 1080, wordsHeight}));
    Place::TopRow(0, wordsHeight).ApplyTo(Engine::RectTransform::Of(words));
    // At zero height the heading key goes unused and Heading stays null, so callers must check it.
    if (sizes.HeadingHeight > 0) {
        Engine::Object& heading = words.AddChild(Label(theme, TextStyle::Heading,
                                                       Place::TopRow(0, sizes.HeadingHeight, sizes.Padding),
                                                       std::move(headingKey)));
        made.Heading = &TextOf(heading);
        made.Heading->SetTint(theme.Accent);
    }
    Engine::Object& text = words.AddChild(Label(
        theme, TextStyle::Body,
        Place::TopRow(wordsHeight - sizes.TextHeight, sizes.TextHeight, sizes.Padding), std::move(textKey)));
    made.Text = &TextOf(text);
    made.Text->SetAlignment(Engine::TextAnchor::UpperCenter);
    spread.Add(words);
    return made;
}

}  // namespace Maivor::UI
