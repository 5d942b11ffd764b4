// The language choice: one line per language that can be offered, each in its own language, the check
// mark on the current one; a choice switches every text at once and stays stored.
#include "ui/screens/language_screen.h"

#include "framework/localization/localization.h"
#include "tests/ui/window_fixture.h"
#include "ui/screens/options_screen.h"
#include "ui/widgets/language_container.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;
using Denovra::Localization::Localization;

class LanguageScreenTest : public WindowFixture {
  protected:
    LanguageScreen& Screen() { return *CurrentWindow().GetComponent<LanguageScreen>(); }
    // language → (its line's name, whether it is checked), in the order shown.
    std::vector<std::tuple<std::string, std::string, bool>> Lines() {
        std::vector<std::tuple<std::string, std::string, bool>> lines;
        for (const LanguageContainer* line : Screen().Lines())
            lines.emplace_back(line->Language(), line->NamesText().Content(), line->CheckmarkShown());
        return lines;
    }
    std::string Title() { return FirstText(CurrentWindow())->Content(); }
};

TEST_F(LanguageScreenTest, AChoiceSwitchesEveryTextAtOnceAndMovesTheCheckMark) {
    StartGame(ScreenType::Options);
    ASSERT_TRUE(Press(OptionsScreen::LanguageHandler));
    ASSERT_TRUE(WaitForScreen(ScreenType::Language));
    using Line = std::tuple<std::string, std::string, bool>;
    EXPECT_EQ(Lines(), (std::vector<Line>{{"English", "English", true},
                                          {"Russian", "Русский", false},
                                          {"German", "Deutsch", false}}));
    EXPECT_EQ(Title(), "Language");

    ASSERT_TRUE(Press(std::string(LanguageScreen::SetLanguageHandler) + " Russian"));
    EXPECT_EQ(Localization::Language(), "Russian");
    // The lines keep each language's own name; only the check mark moves.
    EXPECT_EQ(Lines(), (std::vector<Line>{{"English", "English", false},
                                          {"Russian", "Русский", true},
                                          {"German", "Deutsch", false}}));
    Frame();
    EXPECT_EQ(Title(), "Язык");

    // Back on the options screen (the window under it), the texts are in the new language too.
    ASSERT_TRUE(Press(LanguageScreen::CloseHandler));
    ASSERT_TRUE(WaitForScreen(ScreenType::Options));
    EXPECT_EQ(FirstText(CurrentWindow())->Content(), "Настройки");
    // Shown again, the same lines are refreshed, not made again.
    ASSERT_TRUE(Press(OptionsScreen::LanguageHandler));
    ASSERT_TRUE(WaitForScreen(ScreenType::Language));
    EXPECT_EQ(Screen().Lines().size(), 3u);
    EXPECT_TRUE(std::get<2>(Lines()[1]));
    PressBackKey();
    Settle();
    EXPECT_EQ(CurrentType(), ScreenType::Options);
}

TEST_F(LanguageScreenTest, ALanguageWithoutItsOwnNameIsNotOffered) {
    UseLanguages({{"language_name", "English", ""}, {"language_title", "Language", "Язык"}});
    StartGame(ScreenType::Language);
    ASSERT_EQ(Screen().Lines().size(), 1u);
    EXPECT_EQ(Screen().Lines()[0]->Language(), "English");
    EXPECT_FALSE(LanguageScreen::Offered("Russian"));
    EXPECT_FALSE(LanguageScreen::Offered("Klingon"));  // a language the tables do not know
}

}  // namespace
}  // namespace UiTesting
