// The how-to-play screen: its pages counted from the language table, the header of the page in view in
// the current language, and close going back to whichever window opened it.
#include "ui/screens/how_to_play_screen.h"

#include "tests/ui/window_fixture.h"
#include "ui/screens/info_screen.h"
#include "ui/screens/main_screen.h"
#include "ui/widgets/paged_slideshow.h"
#include "ui/widgets/scroll_rect_slideshow.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;

// The tests drive the screen as a player would: they start a window, press handlers by name, let
// frames run, then read the header and page texts. The first supplies its own language rows so the
// page count is known, while the others leave the table alone and check the way back to the
// opener.
class HowToPlayScreenTest : public WindowFixture {
  protected:
    // The component is dereferenced unchecked, so call this only while a how-to-play window is the
    // current one.
    HowToPlayScreen& Screen() { return *CurrentWindow().GetComponent<HowToPlayScreen>(); }
};

TEST_F(HowToPlayScreenTest, PagesRunUpToTheFirstMissingNumberAndEachShowsItsHeader) {
    // Numbers 1 to 4, then a gap: the page numbered 6 is not one of them.
    std::vector<std::array<std::string, 3>> rows;
    for (const int n : {1, 2, 3, 4, 6}) {
        const std::string number = std::to_string(n);
        // A row holds the key, the English text and the Russian text, in that order.
        rows.push_back({"how_to_play_content_" + number, "Page " + number, "Страница " + number});
        rows.push_back({"how_to_play_header_" + number, "Header " + number, "Заголовок " + number});
    }
    // Rows and language are set before the window starts, because the pages are counted from this
    // table.
    UseLanguages(rows);
    SetLanguage("Russian");
    EXPECT_EQ(HowToPlayScreen::CountPages(), 4);
    StartGame(ScreenType::HowToPlay);
    Run(0.2f);
    HowToPlayScreen& screen = Screen();
    ASSERT_EQ(screen.Contents().size(), 4u);
    const std::vector<float> pivots = screen.Scroll().Slideshow().ScrollPivots();
    ASSERT_EQ(pivots.size(), 4u);
    for (int j = 0; j < 4; ++j) {
        // Pivots spread evenly from 0 to 1, so the divisor is the page count less one: 0, 1/3,
        // 2/3, 1.
        EXPECT_FLOAT_EQ(pivots[static_cast<std::size_t>(j)], static_cast<float>(j) / 3);
        EXPECT_EQ(screen.Contents()[static_cast<std::size_t>(j)]->Content(),
                  "Страница " + std::to_string(j + 1));
    }
    EXPECT_EQ(screen.Header().Content(), "Заголовок 1");
    // Two steps right: the third page, and its header.
    ASSERT_TRUE(Press(PagedSlideshow::SlideRightHandler));
    // No frame runs between the two presses, so both must count: index 0 goes to 2.
    ASSERT_TRUE(Press(PagedSlideshow::SlideRightHandler));
    Run(3);
    EXPECT_EQ(screen.Scroll().Slideshow().PivotIndex(), 2);
    EXPECT_EQ(screen.Header().Content(), "Заголовок 3");
    // Past the last page the arrow stays on it.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press(PagedSlideshow::SlideRightHandler));
    // From index 2, three more presses would reach 5; the last index, 3, holds.
    Run(3);
    EXPECT_EQ(screen.Scroll().Slideshow().PivotIndex(), 3);
    EXPECT_EQ(screen.Header().Content(), "Заголовок 4");
}

TEST_F(HowToPlayScreenTest, TheGamesOwnPagesAreInTheCurrentLanguageWhenShownAgain) {
    StartGame();
    ASSERT_TRUE(Press(MainScreen::InfoHandler));
    ASSERT_TRUE(WaitForScreen(ScreenType::HowToPlay));
    Run(0.2f);
    EXPECT_EQ(Screen().Contents().size(), static_cast<std::size_t>(HowToPlayScreen::CountPages()));
    EXPECT_GE(HowToPlayScreen::CountPages(), 2);
    EXPECT_EQ(Screen().Header().Content(), "Cards and rules");
    ASSERT_TRUE(Press(HowToPlayScreen::CloseHandler));
    Settle();
    EXPECT_EQ(CurrentType(), ScreenType::MainMenu);

    // The language changes while the main menu is showing, so the next opening must refresh texts
    // already shown in English.
    SetLanguage("Russian");
    ASSERT_TRUE(Press(MainScreen::InfoHandler));
    ASSERT_TRUE(WaitForScreen(ScreenType::HowToPlay));
    Run(0.2f);
    EXPECT_EQ(Screen().Header().Content(), "Карты и правила");
    // Searching backwards from position 0 can match only at the start, so just the page's opening
    // words are fixed.
    EXPECT_EQ(Screen().Contents()[0]->Content().rfind("Каждый раунд", 0), 0u)
        << Screen().Contents()[0]->Content();
    PressBackKey();
    Settle();
    EXPECT_EQ(CurrentType(), ScreenType::MainMenu);
}

TEST_F(HowToPlayScreenTest, InfoLeadsToHowToPlayAndTheAuthorsAndEachGoesBackToIt) {
    StartGame(ScreenType::Info);
    for (const auto& [handler, type, close] :
         {std::tuple{InfoScreen::HowToPlayHandler, ScreenType::HowToPlay, HowToPlayScreen::CloseHandler},
          std::tuple{InfoScreen::AuthorsHandler, ScreenType::Authors, "AuthorsScreen.Close"}}) {
        ASSERT_TRUE(Press(handler));
        ASSERT_TRUE(WaitForScreen(type)) << handler;
        ASSERT_TRUE(Press(close));
        ASSERT_TRUE(WaitForScreen(ScreenType::Info)) << close;
    }
    // Closing must remove a window, not stack another Info on top: two round trips leave one
    // entry, not five.
    EXPECT_EQ(manager->ScreenStack().size(), 1u);
}

}  // namespace
}  // namespace UiTesting
