// Pictures of the menu windows (options, status, help, info, authors, language, more games) on a tall
// phone in English and Russian and on a 16:9 phone, for a person to look at; every text in its box.
#include "tests/ui/window_fixture.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;

TEST_F(WindowFixture, MenuWindowsLookInEnglishAndRussian) {
    const std::pair<ScreenType, const char*> windows[] = {
        {ScreenType::Options, "options_screen"},       {ScreenType::Status, "status_screen"},
        {ScreenType::HowToPlay, "how_to_play_screen"}, {ScreenType::Info, "info_screen"},
        {ScreenType::Authors, "authors_screen"},       {ScreenType::Language, "language_screen"},
        {ScreenType::MoreGames, "more_games_screen"},
    };
    for (const Look& look : Looks()) {
        for (const auto& [type, name] : windows) {
            SCOPED_TRACE(std::string(name) + " " + look.Suffix);
            OpenLook(look);
            StartGame(type);
            Run(0.5f);
            EXPECT_EQ(CurrentType(), type);
            Screenshot(std::string(name) + "_" + look.Suffix);
            ExpectTextsFit(std::string(name) + "_" + look.Suffix);
        }
    }
}

}  // namespace
}  // namespace UiTesting
