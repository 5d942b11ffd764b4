#include "ui/screens/profile_screen.h"

#include "core/rules/assets/asset_database.h"
#include "core/rules/card_color.h"
#include "core/rules/card_icon.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "engine/sdl/text_input.h"
#include "framework/localization/localization.h"
#include "framework/network/server_controller.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "ui/common/sound_controller.h"
#include "ui/game_assets.h"
#include "ui/kit/art.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/kit/rounded_box.h"
#include "ui/screen_manager.h"
#include "ui/widgets/spread_column.h"

namespace Maivor::UI {
namespace {

constexpr int MinNameLength = 3;
constexpr int MaxNameLength = 30;
// Layout, from the top of the safe area: the title and the subtitle at the top, Done at the bottom, and
// between them a column of the chosen character, its name between the arrows and the name field, kept
// together and centred (the column keeps its own gaps), the character growing on a taller display.
constexpr float TitleTop = 170;
constexpr float TitleHeight = 130;
constexpr float SubtitleTop = 310;
constexpr float SubtitleHeight = 110;
constexpr float StageSize = 540;  // the character's token, on a display with no room to spare
constexpr float StageGrow = 260;  // how much larger it becomes where there is room
constexpr float IconInset = 0.16f;
constexpr float ArrowSize = 150;
constexpr float ArrowGlyphSize = 96;
constexpr float NameFieldHeight = 150;
constexpr SpreadColumn::Settings ColumnSpacing{.MinGap = 24, .MaxGap = 40, .GrowShare = 0.4f};
constexpr float DoneBottom = 170;
// The colours the pictures are shown in, by card colour name, in turn.
constexpr std::string_view IconColors[] = {"Blue", "Red", "Green", "Yellow", "Pink", "LightBlue"};

// Characters in a UTF-8 text (not bytes: a Cyrillic letter is two).
int CharacterCount(std::string_view text) {
    int count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

std::string Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::vector<ProfileIcon> LoadIcons() {
    std::vector<ProfileIcon> icons;
    const Core::AssetDatabase* assets = GameAssets::Get();
    if (!assets) return icons;
    std::vector<const Core::CardColor*> colors;
    for (const std::string_view name : IconColors)
        if (const auto* color = assets->Find<Core::CardColor>(name)) colors.push_back(color);
    for (const Core::CardIcon* icon : assets->All<Core::CardIcon>()) {
        const Engine::Color color =
            colors.empty() ? Engine::Color::White() : ToColor(*colors[icons.size() % colors.size()]);
        icons.push_back({icon->Name, &Art::Asset(icon->Sprite), color});
    }
    return icons;
}

}  // namespace

ProfileScreen::ProfileScreen(Parts parts, int minNameLength, int maxNameLength)
    : _parts(parts), _minNameLength(minNameLength), _maxNameLength(maxNameLength) {}

bool ProfileScreen::NameSet() {
    return Denovra::Utility::EncryptedPlayerPrefs::GetObjectOrEmpty<bool>(NameSetKey, false);
}

void ProfileScreen::SetNameSet(bool set) {
    (void)Denovra::Utility::EncryptedPlayerPrefs::SetObject(NameSetKey, set);
}

const std::vector<ProfileIcon>& ProfileScreen::IconSprites() {
    // Read once the game's assets are there; until then (a window tested on its own) there are none.
    static std::vector<ProfileIcon> icons;
    if (icons.empty()) icons = LoadIcons();
    return icons;
}

void ProfileScreen::OnEnable() {
    ShowIcon();
}

std::string ProfileScreen::EnteredName() const {
    return _parts.NameInput ? _parts.NameInput->Value() : std::string();
}

void ProfileScreen::ShiftIconClick(int shift) {
    if (IsBeingHidden()) return;
    const int count = static_cast<int>(IconSprites().size());
    if (count == 0) return;
    _iconIndex = ((_iconIndex + shift) % count + count) % count;
    ShowIcon();
}

void ProfileScreen::ShowIcon() {
    const auto& icons = IconSprites();
    if (icons.empty()) {
        _parts.Icon->SetSprite(nullptr);
        _parts.Icon->SetTint(Engine::Color::Clear());
        _parts.IconName->SetText({});
        return;
    }
    const ProfileIcon& icon = icons[static_cast<std::size_t>(_iconIndex) % icons.size()];
    _parts.Icon->SetSprite(icon.Sprite);
    _parts.Icon->SetTint(icon.Color);
    const std::string key = "name_" + icon.Name;
    using Denovra::Localization::Localization;
    _parts.IconName->SetText(Localization::Exists(key) ? Localization::Get(key) : icon.Name);
}

void ProfileScreen::Done() {
    const std::string name = Trimmed(EnteredName());
    const int length = CharacterCount(name);
    if (length < _minNameLength || length > _maxNameLength) {
        if (TakePopupPress()) ScreenManager::ShowPopup(PopupType::Ok, "incorrect_name");
        return;
    }
    if (!TakeHidingPress()) return;
    const auto& icons = IconSprites();
    const std::string iconName =
        icons.empty() ? std::string() : icons[static_cast<std::size_t>(_iconIndex) % icons.size()].Name;
    if (auto* server = Denovra::Utility::ServerController::Instance()) server->SetNameAndIcon(name, iconName);
    SetNameSet(true);
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    ScreenManager::ShowScreen(ScreenType::PreLevel);
}

std::unique_ptr<Engine::Object> BuildProfileScreen(const Theme& theme) {
    auto root = WindowRoot("Personalization");
    root->AddChild(Background(theme));
    Engine::Object& safe = root->AddChild(SafeArea());
    safe.AddChild(
        Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin), "profile_title"));
    safe.AddChild(Label(theme, TextStyle::Caption, Place::TopRow(SubtitleTop, SubtitleHeight, theme.Margin),
                        "profile_subtitle"))
        .SetName("Subtitle");

    // The chooser, in the middle of whatever height the display has: the chosen character on a round
    // token, its name between the arrows, and the name field.
    const float columnBottom = DoneBottom + theme.ButtonHeight;
    Engine::Object& column = safe.AddChild(
        MakeSpreadColumn(Place::Fill(0, SubtitleTop + SubtitleHeight, 0, columnBottom), ColumnSpacing));
    auto& spread = *column.GetComponent<SpreadColumn>();
    // The token bobs inside the group that the column places and grows.
    Engine::Object& character = AddColumnRect(column, "Character", StageSize, StageSize);
    spread.Add(character, StageGrow, true);
    Engine::Object& stage = character.AddChild(WindowRoot("Stage"));
    stage.AddChild(Picture(Art::Circle(), Place::Fill(0, theme.ShadowOffset, 0, -theme.ShadowOffset)))
        .GetComponent<Engine::Image>()
        ->SetTint(theme.Shadow);
    stage.AddChild(Picture(Art::Circle(), Place::Fill()))
        .GetComponent<Engine::Image>()
        ->SetTint(theme.Surface);
    // The picture keeps its share of the token as the token grows.
    Place iconPlace;
    iconPlace.AnchorMin = {IconInset, IconInset};
    iconPlace.AnchorMax = {1 - IconInset, 1 - IconInset};
    iconPlace.Size = {0, 0};
    Engine::Object& iconObject = stage.AddChild(Picture(Art::Circle(), iconPlace));
    iconObject.SetName("Icon");
    AddBobbing(stage, StageSize * 0.03f, 2.4f);
    auto& icon = *iconObject.GetComponent<Engine::Image>();

    Engine::Object& picker = AddColumnRect(column, "Picker", ArrowSize, 1080);
    spread.Add(picker);
    Engine::Object& left = picker.AddChild(
        Button(theme, ButtonStyle::Secondary, "", Place::TopLeft(theme.Margin, 0, ArrowSize, ArrowSize)));
    Engine::Object& right = picker.AddChild(
        Button(theme, ButtonStyle::Secondary, "", Place::TopRight(theme.Margin, 0, ArrowSize, ArrowSize)));
    for (auto [arrow, glyph] : {std::pair{&left, "\u2039"}, {&right, "\u203a"}}) {
        TextOf(*arrow).SetText(glyph);
        SetTextSize(*arrow, ArrowGlyphSize);
    }
    Engine::Text& iconName = TextOf(picker.AddChild(
        Label(theme, TextStyle::Heading, Place::TopRow(0, ArrowSize, theme.Margin + ArrowSize + theme.Gap))));

    // The name field: a light panel with the typed name, or the hint while empty.
    Engine::Object& fieldRow = AddColumnRect(column, "Name Row", NameFieldHeight, 1080);
    spread.Add(fieldRow);
    Engine::Object& field = fieldRow.AddChild(Panel(theme, Place::TopRow(0, NameFieldHeight, theme.Margin)));
    field.SetName("_nameInput");  // the name scripts type into
    auto& input = field.AddComponent<Engine::TextInput>();
    input.SetCharacterLimit(MaxNameLength + 10);
    Engine::Object& typed =
        field.AddChild(SurfaceLabel(theme, TextStyle::Body, Place::Fill(theme.Gap, 0, theme.Gap, 0)));
    input.SetTextElement(&TextOf(typed));
    Engine::Object& hint = field.AddChild(
        SurfaceLabel(theme, TextStyle::Body, Place::Fill(theme.Gap, 0, theme.Gap, 0), "profile_name_hint"));
    TextOf(hint).SetTint(theme.SurfaceMuted);
    input.SetPlaceholder(&hint);

    auto& screen = root->AddComponent<ProfileScreen>(ProfileScreen::Parts{&input, &icon, &iconName},
                                                     MinNameLength, MaxNameLength);
    OnClick(left, ProfileScreen::ShiftLeftHandler, [&screen] { screen.ShiftIconClick(-1); });
    OnClick(right, ProfileScreen::ShiftRightHandler, [&screen] { screen.ShiftIconClick(1); });
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Primary, "profile_done",
                                 Place::Bottom(DoneBottom, theme.ButtonWidth, theme.ButtonHeight))),
            ProfileScreen::DoneHandler, [&screen] { screen.Done(); });
    return root;
}

}  // namespace Maivor::UI
