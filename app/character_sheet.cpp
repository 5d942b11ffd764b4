/*
 * Lays out one 1080 by 1920 page: a grid with a row per character and a column per card colour,
 * and below it a row of small animated stages. BuildCharacterSheet reads icons and colours from
 * the asset database, sizes the square cards from the two counts and adds the parts as children of
 * one canvas root. The images hold plain sprite pointers; a SheetSprites component on the same
 * root owns those sprites, so they live as long as the tree.
 */
#include "app/character_sheet.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/sdl/widgets.h"
#include "ui/widgets/pre_level_animations.h"

namespace Maivor::App {

using namespace Engine;

namespace {

constexpr Color Background = Color::Hex(0x14202c);
constexpr Color Muted = Color::Hex(0x8fa3b8);
constexpr Color CardBackground = Color::Hex(CardBackgroundRgb);
constexpr float NameWidth = 190;
constexpr float Left = 20;
constexpr float GridTop = 176;
constexpr float GridBottom = 1560;
constexpr float Gap = 10;
constexpr float AnimationTop = 1640;
constexpr float AnimationCard = 150;
constexpr float AnimationGap = 20;

// Owns the pictures the sheet's images draw.
class SheetSprites : public Component {
  public:
    const Sprite* Add(std::string path) {
        // Each sprite gets its own heap block, so the returned pointer stays valid when the vector
        // grows; sprites stored by value would move and leave earlier images with dangling
        // pointers.
        _sprites.push_back(std::make_unique<Sprite>(Sprite{std::move(path), 128, 128}));
        return _sprites.back().get();
    }

  private:
    std::vector<std::unique_ptr<Sprite>> _sprites;
};

// Turns float channels into bytes. Clamping comes before the cast because a value outside 0 to 1
// would not fit a byte: 1.2 becomes 255, and 0.5 gives 127.5, which rounds to 128.
Color ToColor(const Core::Rgba& rgba) {
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {byte(rgba.R), byte(rgba.G), byte(rgba.B), byte(rgba.A)};
}

Object& AddCard(Object& parent, const std::string& name, const Rect& area, const Sprite* sprite, Color tint) {
    auto& card = parent.AddChild(MakeImage(name, area, CardBackground));
    const float inset = area.Width * 0.08f;
    auto& picture = card.AddChild(
        MakeImage("Picture", {inset, inset, area.Width - 2 * inset, area.Height - 2 * inset}, tint, sprite));
    picture.GetComponent<Image>()->SetPreserveAspect(true);
    return card;
}

}  // namespace

std::unique_ptr<Object> BuildCharacterSheet(const Core::AssetDatabase& assets) {
    const auto icons = assets.All<Core::CardIcon>();
    const auto colors = assets.All<Core::CardColor>();
    auto root = MakeCanvas("Character Sheet");
    auto& sprites = root->AddComponent<SheetSprites>();
    root->AddChild(MakeImage("Background", {0, 0, 1080, 1920}, Background))
        .GetComponent<Image>()
        ->SetRaycastTarget(false);
    root->AddChild(MakeText(
        "Title", {Left, 20, 1040, 80},
        "Characters · " + std::to_string(icons.size()) + " × " + std::to_string(colors.size()) + " colours",
        56, Color::White(), TextAnchor::MiddleCenter));

    const float gridWidth = 1080 - 2 * Left - NameWidth;
    // Counted as at least one so that an empty list does not divide by zero; the loops below use
    // the real sizes and then add no cards.
    const float columns = static_cast<float>(std::max<std::size_t>(colors.size(), 1));
    const float rows = static_cast<float>(std::max<std::size_t>(icons.size(), 1));
    // The largest square that fits both ways. Six colours allow (850 - 50) / 6 = 133.3 and ten
    // characters (1384 - 90) / 10 = 129.4, so the card side is 129.4.
    const float card = std::min((gridWidth - (columns - 1) * Gap) / columns,
                                (GridBottom - GridTop - (rows - 1) * Gap) / rows);
    const float columnStep = card + Gap;
    // The grid is as tall as the page allows; centre it, with the names, across the page.
    const float left = (1080 - NameWidth - (columns * columnStep - Gap)) / 2;
    for (std::size_t c = 0; c < colors.size(); ++c) {
        const float x = left + NameWidth + static_cast<float>(c) * columnStep;
        root->AddChild(MakeText("Colour " + colors[c]->Name, {x - Gap / 2, 104, columnStep, 40},
                                colors[c]->Name, 24, Color::White(), TextAnchor::MiddleCenter));
        // The swatch shows the colour itself; the cards below ask each character for its
        // DisplayColor, which can differ.
        root->AddChild(MakeImage("Swatch " + colors[c]->Name, {x, 148, card, 12}, ToColor(colors[c]->Color)));
    }

    // Kept in step with icons, so pictures[i] is the picture of icons[i]; the stages below rely on
    // that.
    std::vector<const Sprite*> pictures;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const Core::CardIcon& icon = *icons[i];
        pictures.push_back(sprites.Add((assets.Folder() / icon.Sprite).string()));
        const float y = GridTop + static_cast<float>(i) * (card + Gap);
        root->AddChild(MakeText("Name " + icon.Name, {left, y, NameWidth - 10, card}, icon.Name, 30,
                                Color::White(), TextAnchor::MiddleLeft));
        for (std::size_t c = 0; c < colors.size(); ++c)
            AddCard(*root, icon.Name + " " + colors[c]->Name,
                    {left + NameWidth + static_cast<float>(c) * columnStep, y, card, card}, pictures.back(),
                    ToColor(icon.DisplayColor(*colors[c])));
    }

    // Each pre-level animation on the first two characters that use it, in the characters' first colours.
    root->AddChild(MakeText("Animations", {Left, AnimationTop - 56, 1040, 48},
                            "Pre-level animations: idle · bounce · turn", 34, Muted,
                            TextAnchor::MiddleCenter));
    float x = (1080 - 6 * AnimationCard - 5 * AnimationGap) / 2;
    for (std::string_view animation : UI::PreLevelAnimationNames) {
        int shown = 0;
        for (std::size_t i = 0; i < icons.size() && shown < 2; ++i) {
            if (icons[i]->PreLevelAnimation != animation) continue;
            // The second character shown takes its second unlocked colour, or its first when it
            // has just one (1 % 1 = 0). Without unlocks the first card colour serves, and with no
            // colour at all the tint is white.
            const Core::CardColor* color =
                icons[i]->ColorUnlocks.empty()
                    ? (colors.empty() ? nullptr : colors[0])
                    : icons[i]
                          ->ColorUnlocks[static_cast<std::size_t>(shown) % icons[i]->ColorUnlocks.size()]
                          .Color;
            const Color tint = color ? ToColor(icons[i]->DisplayColor(*color)) : Color::White();
            root->AddChild(MakeImage("Stage " + icons[i]->Name,
                                     {x, AnimationTop, AnimationCard, AnimationCard + 60}, CardBackground));
            root->AddChild(UI::BuildPreLevelAnimation(
                animation, pictures[i], tint,
                {x + 15, AnimationTop + 50, AnimationCard - 30, AnimationCard - 30}));
            root->AddChild(MakeText("Label " + icons[i]->Name,
                                    {x, AnimationTop + AnimationCard + 64, AnimationCard, 40},
                                    std::string(animation), 28, Muted, TextAnchor::MiddleCenter));
            // Moves on only after a stage was added, so an animation with fewer than two
            // characters leaves no hole.
            x += AnimationCard + AnimationGap;
            ++shown;
        }
    }
    return root;
}

}  // namespace Maivor::App
