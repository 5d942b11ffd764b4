#include "ui/screens/authors_screen.h"

#include <string>

#include "ui/common/sound_controller.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/screen_manager.h"
#include "ui/widgets/page_card.h"
#include "ui/widgets/paged_slideshow.h"

namespace Maivor::UI {
namespace {

// The pages, each with its texts in the language table ("authors_header_N", "authors_page_N", from 1).
constexpr int PagesCount = 2;
// Layout, from the top and the bottom of the safe area.
constexpr float TitleTop = 170;
constexpr float TitleHeight = 130;
constexpr float PagesTop = 360;
constexpr float ControlsHeight = 140;
constexpr float CloseBottom = 150;
// A page: a glass card with a character, the heading and the text under it (PageCard).
constexpr float CardPadding = 56;
constexpr float TokenSize = 320;
constexpr float TokenGrow = 160;
constexpr float CardHeadingHeight = 110;
constexpr float TextHeight = 300;  // the longest page's text: five lines
// The characters the pages show, in turn: asset name and colour.
constexpr std::pair<std::string_view, std::string_view> PageCharacters[] = {{"Hedgehog", "Green"},
                                                                            {"Bee", "Yellow"}};

}  // namespace

void AuthorsScreen::Close() {
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::Close);
    ScreenManager::ShowPreviousScreen();
}

std::unique_ptr<Engine::Object> BuildAuthorsScreen(const Theme& theme) {
    auto root = WindowRoot("Authors");
    root->AddChild(Background(theme));
    Engine::Object& safe = root->AddChild(SafeArea());
    safe.AddChild(
        Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin), "authors_title"));
    Engine::Object& slides = safe.AddChild(
        BuildPagedSlideshow(theme, PagesTop, CloseBottom + theme.ButtonHeight + theme.Gap, ControlsHeight));
    PagedSlideshow& scroll = PagedSlideshow::Of(slides);
    // The pages are known when the window is built: their pivots are i / (PagesCount - 1).
    scroll.SetPageCount(PagesCount);
    for (int i = 0; i < scroll.PageCount(); ++i) {
        const std::string number = std::to_string(i + 1);
        const PageCard card = AddPageCard(theme, scroll.Page(i),
                                          {CardPadding, TokenSize, TokenGrow, CardHeadingHeight, TextHeight},
                                          "authors_header_" + number, "authors_page_" + number);
        const auto& [icon, color] = PageCharacters[static_cast<std::size_t>(i) % std::size(PageCharacters)];
        SetTokenCharacter(*card.Token, icon, color);
    }
    auto& screen = root->AddComponent<AuthorsScreen>(scroll, PagesCount);
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Primary, "back",
                                 Place::Bottom(CloseBottom, theme.ButtonWidth, theme.ButtonHeight))),
            AuthorsScreen::CloseHandler, [&screen] { screen.Close(); });
    return root;
}

}  // namespace Maivor::UI
