#include "ui/widgets/player_highscore_item.h"

#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "framework/utility/format.h"
#include "ui/kit/art.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/kit/rounded_box.h"
#include "ui/screens/profile_screen.h"

namespace Maivor::UI {
namespace {

// A row's layout, in the row's own units (as wide as its parent, RowHeight high).
constexpr float RowHeight = 150;
constexpr float MedalSize = 104;
constexpr float MedalLeft = 24;
constexpr float IconSize = 104;
constexpr float IconInset = 0.14f;  // the character's margin on its token, a share of the token's size
constexpr float IconLeft = MedalLeft + MedalSize + 20;
constexpr float NameLeft = IconLeft + IconSize + 24;
constexpr float ScoreWidth = 300;
constexpr float SidePadding = 36;
constexpr float PlaceTextSize = 46;
constexpr float NameTextSize = 46;
constexpr float ScoreTextSize = 52;
// The highlights are shown only above this opacity.
constexpr float VisibleAlpha = 0.01f;

}  // namespace

PlayerHighscoreItem::Place PlayerHighscoreItem::KindOf(int place, bool me, bool friendRow) {
    if (me) return Place::You;
    if (friendRow) return Place::Friend;
    switch (place) {
        case 1:
            return Place::First;
        case 2:
            return Place::Second;
        case 3:
            return Place::Third;
        default:
            return Place::Other;
    }
}

std::string PlayerHighscoreItem::FormatScore(std::int64_t score) {
    return Denovra::Utility::Format(score, ScoreFormat);
}

void PlayerHighscoreItem::SetData(std::int64_t score, int place, const std::string& playerName,
                                  const std::string& playerIconUri, bool me, bool friendRow) {
    if (_shown && score == _prevScore && place == _prevPlace && playerName == _prevPlayerName) return;
    _shown = true;
    _prevScore = score;
    _prevPlace = place;
    _prevPlayerName = playerName;

    _parts.ScoreLabel->SetText(FormatScore(score));
    _parts.PlaceLabel->SetText(std::to_string(place));
    if (_parts.NameLabel) _parts.NameLabel->SetText(playerName);
    ShowIcon(playerIconUri, playerName);
    ShowKind(KindOf(place, me, friendRow));
}

void PlayerHighscoreItem::ShowIcon(const std::string& playerIconUri, const std::string& playerName) {
    const std::vector<ProfileIcon>& icons = ProfileScreen::IconSprites();
    const ProfileIcon* shown = nullptr;
    for (const ProfileIcon& icon : icons)
        if (icon.Name == playerIconUri) shown = &icon;
    // A player without a built-in picture (none chosen, or a picture address) gets one of the built-in
    // characters, the same one for the same name every time.
    if (!shown && !icons.empty()) {
        std::uint32_t mix = 2166136261u;
        for (const char c : playerName) mix = (mix ^ static_cast<unsigned char>(c)) * 16777619u;
        shown = &icons[mix % icons.size()];
    }
    // Without the game's characters (no assets) the token stays plain.
    _parts.PlayerIcon->SetSprite(shown ? shown->Sprite : nullptr);
    _parts.PlayerIcon->SetTint(shown ? shown->Color : Engine::Color::Clear());
}

void PlayerHighscoreItem::ShowKind(Place kind) {
    _shownKind = kind;
    // The kind's own look, or the look of any other player when the kind has none.
    const PlaceSprites* look = nullptr;
    for (const PlaceSprites& entry : _parts.Looks)
        if (entry.Kind == kind || (!look && entry.Kind == Place::Other)) look = &entry;
    if (!look) return;
    _parts.MainBack->SetColor(look->Main);
    for (Engine::Image* highlight : _parts.Highlights) {
        highlight->SetTint(look->HighlightColor);
        highlight->GetObject().SetActive(look->HighlightColor.A / 255.0f > VisibleAlpha);
    }
}

std::unique_ptr<Engine::Object> BuildPlayerHighscoreItem(const Theme& theme) {
    auto root = WindowRoot("Player Highscore Item");
    Place::TopRow(0, RowHeight).ApplyTo(Engine::RectTransform::Of(*root));
    PlayerHighscoreItem::Parts parts;
    parts.MainBack = &RoundedBox::AddTo(*root, theme.CornerRadius, theme.Glass, false, "Back");

    // The medal behind the place: tinted for the first three places and the local player.
    Engine::Object& medal = root->AddChild(Picture(
        Art::Circle(), Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {MedalLeft, 0}, {MedalSize, MedalSize}}));
    parts.Highlights.push_back(medal.GetComponent<Engine::Image>());
    Engine::Object& place =
        root->AddChild(Label(theme, TextStyle::Button,
                             Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {MedalLeft, 0}, {MedalSize, MedalSize}}));
    SetTextSize(place, PlaceTextSize);
    parts.PlaceLabel = &TextOf(place);

    // The player's picture on a token, as the game shows its characters everywhere else.
    Engine::Object& icon = root->AddChild(CharacterToken(
        theme, Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {IconLeft, 0}, {IconSize, IconSize}}, IconInset));
    for (std::size_t i = 0; i < icon.ChildCount(); ++i)
        if (icon.Child(i).Name() == "Character")
            parts.PlayerIcon = icon.Child(i).GetComponent<Engine::Image>();

    Engine::Object& name = root->AddChild(
        Label(theme, TextStyle::Body,
              Place{{0, 0}, {1, 1}, {0, 0}, {NameLeft, 0}, {-NameLeft - ScoreWidth - SidePadding, 0}}));
    parts.NameLabel = &TextOf(name);
    parts.NameLabel->SetAlignment(Engine::TextAnchor::MiddleLeft);
    SetTextSize(name, NameTextSize);

    Engine::Object& score = root->AddChild(
        Label(theme, TextStyle::Number, Place{{1, 0}, {1, 1}, {1, 0}, {-SidePadding, 0}, {ScoreWidth, 0}}));
    parts.ScoreLabel = &TextOf(score);
    parts.ScoreLabel->SetAlignment(Engine::TextAnchor::MiddleRight);
    SetTextSize(score, ScoreTextSize);

    using Kind = PlayerHighscoreItem::Place;
    parts.Looks = {
        {Kind::You, Engine::Color::Hex(0xffe3a3, 75), theme.Accent},
        {Kind::Friend, Engine::Color::Hex(0x8fd3ff, 50), Engine::Color::Hex(0x8fd3ff)},
        {Kind::Other, theme.Glass, Engine::Color::Clear()},
        {Kind::First, Engine::Color::Hex(0xffffff, 40), Engine::Color::Hex(0xf2b705)},
        {Kind::Second, Engine::Color::Hex(0xffffff, 40), Engine::Color::Hex(0xb8bfd6)},
        {Kind::Third, Engine::Color::Hex(0xffffff, 40), Engine::Color::Hex(0xd08a4e)},
    };
    root->AddComponent<PlayerHighscoreItem>(std::move(parts));
    return root;
}

}  // namespace Maivor::UI
