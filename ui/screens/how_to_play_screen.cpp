/*
 * Builds a slideshow of numbered text pages and keeps a header in step with the page in view.
 * BuildHowToPlayScreen lays out the header and the slideshow and gives the screen a function that
 * fills one page; Start runs it for each page and keeps the texts it returns. OnEnable rewrites
 * those texts a frame later, and Update polls the slideshow for the current page. Resetting
 * _prevHeaderIndex to -1 makes the next Update that finds a page write the header again.
 */
#include "ui/screens/how_to_play_screen.h"

#include "engine/runtime/log.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "framework/localization/localization.h"
#include "ui/common/sound_controller.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/screen_manager.h"
#include "ui/widgets/page_card.h"
#include "ui/widgets/paged_slideshow.h"
#include "ui/widgets/scroll_rect_slideshow.h"

namespace Maivor::UI {
namespace {

using Denovra::Localization::Localization;

// Layout, from the top and the bottom of the safe area.
constexpr float TitleTop = 150;
constexpr float TitleHeight = 130;
constexpr float HeaderTop = 300;
constexpr float HeaderHeight = 100;
constexpr float PagesTop = 430;
constexpr float ControlsHeight = 140;
constexpr float CloseBottom = 150;
// A page: a glass card with a character at its top and the text under it.
constexpr float CardPadding = 56;
constexpr float TokenSize = 380;
constexpr float TokenGrow = 120;
constexpr float TextHeight = 420;  // the longest page's text: seven lines
// The characters the pages show, in turn: asset name and colour.
constexpr std::pair<std::string_view, std::string_view> PageCharacters[] = {
    {"Owl", "Blue"},   {"Fox", "Red"},        {"Frog", "Green"},
    {"Bee", "Yellow"}, {"Fish", "LightBlue"}, {"Cat", "Pink"},
};

// Key numbers start at 1 and page indexes at 0, so callers pass index + 1: page 2 reads
// "how_to_play_content_3".
std::string Numbered(std::string_view key, int number) {
    return std::string(key) + std::to_string(number);
}

}  // namespace

// With keys 1, 2 and 4 in the table the result is 2; without key 1 it is 0. Header keys play no
// part in the count.
int HowToPlayScreen::CountPages() {
    int count = 0;
    while (Localization::Exists(Numbered(ContentKey, count + 1))) ++count;
    return count;
}

void HowToPlayScreen::Start() {
    BuildPages();
}

void HowToPlayScreen::BuildPages() {
    int count = CountPages();
    if (count == 0) {
        Engine::Log::Warning("HowToPlayScreen: the language table has no " + Numbered(ContentKey, 1));
        count = 1;
    }
    _scroll.SetPageCount(count);
    // Entry j has to stay the text of page j, because RefreshNextFrame derives the key from the
    // position. The pointers do not own the texts.
    _contents.clear();
    for (int j = 0; j < count; ++j) {
        Engine::Text& text = _makePage(_scroll.Page(j), j);
        text.GetObject().SetName("Content " + std::to_string(j));
        text.SetText(Localization::GetSafe(Numbered(ContentKey, j + 1)));
        _contents.push_back(&text);
    }
    _prevHeaderIndex = -1;
}

void HowToPlayScreen::OnEnable() {
    (void)StartRoutine(RefreshNextFrame());
}

Engine::Routine HowToPlayScreen::RefreshNextFrame() {
    co_await NextFrame();
    _prevHeaderIndex = -1;
    // The language may have changed while the screen was away.
    for (std::size_t j = 0; j < _contents.size(); ++j)
        _contents[j]->SetText(Localization::GetSafe(Numbered(ContentKey, static_cast<int>(j) + 1)));
}

void HowToPlayScreen::Update() {
    const int index = _scroll.Slideshow().PivotIndex();
    // A negative index names no page, so the header stays as it is. The comparison saves a lookup
    // and a text change in frames where the page has not moved.
    if (index == _prevHeaderIndex || index < 0) return;
    _header.SetText(Localization::GetSafe(Numbered(HeaderKey, index + 1)));
    _prevHeaderIndex = index;
}

void HowToPlayScreen::CloseClick() {
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::Close);
    ScreenManager::ShowPreviousScreen();
}

std::unique_ptr<Engine::Object> BuildHowToPlayScreen(const Theme& theme) {
    auto root = WindowRoot("How To Play");
    root->AddChild(Background(theme));
    Engine::Object& safe = root->AddChild(SafeArea());
    safe.AddChild(Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin),
                        "how_to_play_title"));
    Engine::Text& header = TextOf(safe.AddChild(
        Label(theme, TextStyle::Heading, Place::TopRow(HeaderTop, HeaderHeight, theme.Margin))));
    TextOf(header.GetObject()).SetTint(theme.Accent);
    // The slides end one gap above the close button: its bottom offset plus its height plus the
    // gap.
    Engine::Object& slides = safe.AddChild(
        BuildPagedSlideshow(theme, PagesTop, CloseBottom + theme.ButtonHeight + theme.Gap, ControlsHeight));
    PagedSlideshow& scroll = PagedSlideshow::Of(slides);

    // The screen stores this function and theme is captured by reference, so the theme must
    // outlive the screen.
    auto makePage = [&theme](Engine::Object& page, int index) -> Engine::Text& {
        const PageCard card = AddPageCard(theme, page, {CardPadding, TokenSize, TokenGrow, 0, TextHeight});
        // The remainder reuses the six characters when there are more pages: index 6 gives the Owl
        // again, index 8 the Frog.
        const auto& [icon, color] =
            PageCharacters[static_cast<std::size_t>(index) % std::size(PageCharacters)];
        SetTokenCharacter(*card.Token, icon, color);
        return *card.Text;
    };
    auto& screen = root->AddComponent<HowToPlayScreen>(header, scroll, std::move(makePage));
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Primary, "how_to_play_close",
                                 Place::Bottom(CloseBottom, theme.ButtonWidth, theme.ButtonHeight))),
            HowToPlayScreen::CloseHandler, [&screen] { screen.CloseClick(); });
    return root;
}

}  // namespace Maivor::UI
