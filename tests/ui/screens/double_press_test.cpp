// A second press of a window's buttons acts no more than the first asked for: two taps in one frame's
// input, or a scripted press while the change asked for waits for the page flip, leave one screen change
// or one popup. Shown again, the window answers its buttons again.
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text_input.h"
#include "tests/ui/window_fixture.h"
#include "ui/popups/do_you_like_game_popup.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/screens/authors_screen.h"
#include "ui/screens/feedback_begin_screen.h"
#include "ui/screens/how_to_play_screen.h"
#include "ui/screens/info_screen.h"
#include "ui/screens/language_screen.h"
#include "ui/screens/leaderboard_screen.h"
#include "ui/screens/main_screen.h"
#include "ui/screens/more_games_screen.h"
#include "ui/screens/options_screen.h"
#include "ui/screens/profile_screen.h"
#include "ui/screens/rate_game_screen.h"
#include "ui/screens/statistics_screen.h"
#include "ui/screens/status_screen.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;

// Types a name into the first text input of the window.
void EnterName(Engine::Object& window, const std::string& name) {
    if (auto* input = window.GetComponent<Engine::TextInput>()) {
        input->SetValue(name);
        return;
    }
    for (std::size_t i = 0; i < window.ChildCount(); ++i) EnterName(window.Child(i), name);
}

class DoublePressTest : public WindowFixture {
  protected:
    // A fresh game on the main menu, then each screen of `path` shown in turn. Unless `settled`, the last
    // change has just put its screen up and its page flip is still running. An empty path ends on the main
    // menu, come back to from the options.
    void Arrive(const std::vector<ScreenType>& path, bool settled) {
        // A tall phone at a quarter of its pixels: the presses and changes are what matter here.
        Open(TallPhoneWidth / 2, TallPhoneHeight / 2);
        UseGameLanguages();
        StartGame();
        if (path.empty()) {
            ScreenManager::ShowScreen(ScreenType::Options);
            FinishChange();
            ScreenManager::ShowPreviousScreen();
        } else {
            for (std::size_t i = 0; i + 1 < path.size(); ++i) {
                ScreenManager::ShowScreen(path[i]);
                FinishChange();
            }
            ScreenManager::ShowScreen(path.back());
        }
        Frame();
        if (settled) FinishChange();
    }

    // Taps the button of the current window that runs `handler`, in the input of the next frame.
    void PushTap(std::string_view handler) {
        Engine::Button* button = Engine::Button::Find(CurrentWindow(), handler);
        ASSERT_NE(button, nullptr) << handler;
        const Engine::Vector2 at =
            ToPixels(Engine::RectTransform::Of(button->GetObject()).WorldRect().Center());
        Input().PushPointer(Engine::PointerPhase::Down, at);
        Input().PushPointer(Engine::PointerPhase::Up, at);
    }

    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const ScreenStackElement& element : manager->ScreenStack())
            names.emplace_back(ScreenTypeName(element.Type));
        return names;
    }
    static std::vector<std::string> Names(const std::vector<ScreenType>& types) {
        std::vector<std::string> names;
        for (const ScreenType type : types) names.emplace_back(ScreenTypeName(type));
        return names;
    }
};

// A button that changes the screen, pressed, and then it or another button of the window pressed again.
struct ChangeCase {
    const char* Name;
    std::vector<ScreenType> Path;  // shown over the main menu in turn; the last is pressed (none: the menu)
    std::string First;
    std::string Second;
    std::vector<ScreenType> After;  // the stack once the first press has been carried out
    std::function<void(Engine::Object&)> Prepare = {};
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.Name;
}

std::vector<ChangeCase> ChangeCases() {
    using enum ScreenType;
    const auto named = [](Engine::Object& window) { EnterName(window, "Ann"); };
    std::vector<ChangeCase> cases = {
        {"menu start", {}, MainScreen::StartHandler, MainScreen::StartHandler, {MainMenu, PreLevel}},
        {"menu start, then options",
         {},
         MainScreen::StartHandler,
         MainScreen::OptionsHandler,
         {MainMenu, PreLevel}},
        {"menu status", {}, MainScreen::StatusHandler, MainScreen::StatusHandler, {MainMenu, Status}},
        {"menu options", {}, MainScreen::OptionsHandler, MainScreen::OptionsHandler, {MainMenu, Options}},
        {"menu info", {}, MainScreen::InfoHandler, MainScreen::InfoHandler, {MainMenu, HowToPlay}},
        {"menu more games",
         {},
         MainScreen::MoreGamesHandler,
         MainScreen::MoreGamesHandler,
         {MainMenu, MoreGames}},
        {"status back",
         {Options, Status},
         StatusScreen::BackHandler,
         StatusScreen::BackHandler,
         {MainMenu, Options}},
        {"status statistics",
         {Status},
         StatusScreen::StatisticsHandler,
         StatusScreen::StatisticsHandler,
         {MainMenu, Status, PlayerStatistics}},
        {"options close",
         {Status, Options},
         OptionsScreen::CloseHandler,
         OptionsScreen::CloseHandler,
         {MainMenu, Status}},
        {"options language",
         {Options},
         OptionsScreen::LanguageHandler,
         OptionsScreen::LanguageHandler,
         {MainMenu, Options, Language}},
        {"options about, then close",
         {Options},
         OptionsScreen::AboutHandler,
         OptionsScreen::CloseHandler,
         {MainMenu, Options, Info}},
        {"info back", {Options, Info}, InfoScreen::BackHandler, InfoScreen::BackHandler, {MainMenu, Options}},
        {"info how to play",
         {Info},
         InfoScreen::HowToPlayHandler,
         InfoScreen::HowToPlayHandler,
         {MainMenu, Info, HowToPlay}},
        {"info authors",
         {Info},
         InfoScreen::AuthorsHandler,
         InfoScreen::AuthorsHandler,
         {MainMenu, Info, Authors}},
        {"authors close",
         {Info, Authors},
         AuthorsScreen::CloseHandler,
         AuthorsScreen::CloseHandler,
         {MainMenu, Info}},
        {"how to play close",
         {Info, HowToPlay},
         HowToPlayScreen::CloseHandler,
         HowToPlayScreen::CloseHandler,
         {MainMenu, Info}},
        {"language close",
         {Options, Language},
         LanguageScreen::CloseHandler,
         LanguageScreen::CloseHandler,
         {MainMenu, Options}},
        {"more games close",
         {Options, MoreGames},
         MoreGamesScreen::CloseHandler,
         MoreGamesScreen::CloseHandler,
         {MainMenu, Options}},
        {"statistics close",
         {Status, PlayerStatistics},
         std::string(StatisticsScreen::CloseClickName),
         std::string(StatisticsScreen::CloseClickName),
         {MainMenu, Status}},
        {"leaderboard close",
         {Options, Leaderboard},
         LeaderboardScreen::CloseHandler,
         LeaderboardScreen::CloseHandler,
         {MainMenu, Options}},
        {"rate",
         {Options, Rate},
         std::string(RateGameScreen::RateClickName),
         std::string(RateGameScreen::RateClickName),
         {MainMenu, Options}},
        {"rate later",
         {Options, Rate},
         std::string(RateGameScreen::LaterClickName),
         std::string(RateGameScreen::LaterClickName),
         {MainMenu, Options}},
        {"profile done",
         {Profile},
         ProfileScreen::DoneHandler,
         ProfileScreen::DoneHandler,
         {MainMenu, Profile, PreLevel},
         named},
    };
    return cases;
}

class DoublePressChange : public DoublePressTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(DoublePressChange, ChangesTheScreenOnceAndTheWindowAnswersWhenShownAgain) {
    const ChangeCase& c = GetParam();
    ProfileScreen::SetNameSet(true);
    std::vector<ScreenType> before = {ScreenType::MainMenu};
    before.insert(before.end(), c.Path.begin(), c.Path.end());
    const bool forward = c.After.size() > before.size();

    // Two taps in one frame's input.
    Arrive(c.Path, true);
    if (c.Prepare) c.Prepare(CurrentWindow());
    Frame([&] {
        PushTap(c.First);
        PushTap(c.Second);
    });
    Settle();
    EXPECT_EQ(Stack(), Names(c.After)) << "two taps in one frame";

    // Shown again, one press acts.
    if (forward)
        ScreenManager::ShowPreviousScreen();
    else
        ScreenManager::ShowScreen(before.back());
    FinishChange();
    ASSERT_EQ(Stack(), Names(before));
    if (c.Prepare) c.Prepare(CurrentWindow());
    ASSERT_TRUE(Press(c.First));
    Settle();
    EXPECT_EQ(Stack(), Names(c.After)) << "shown again";

    // A scripted press, and another while the first one's change waits for the page flip to end.
    Arrive(c.Path, false);
    if (c.Prepare) c.Prepare(CurrentWindow());
    ASSERT_TRUE(ScreenManager::IsChangingScreen());
    ASSERT_TRUE(Press(c.First));
    Frame();
    Frame();
    ASSERT_TRUE(ScreenManager::IsChangingScreen());
    Press(c.Second);
    Settle();
    EXPECT_EQ(Stack(), Names(c.After)) << "a press during the page flip";
}

// "menu start, then options" → "MenuStartThenOptions".
std::string CaseName(const ::testing::TestParamInfo<ChangeCase>& info) {
    std::string name;
    bool upper = true;
    for (const char* p = info.param.Name; *p; ++p) {
        if (!std::isalnum(static_cast<unsigned char>(*p))) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
        upper = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Windows, DoublePressChange, ::testing::ValuesIn(ChangeCases()), CaseName);

// A button that opens a popup over its window, pressed twice in one frame.
struct PopupCase {
    const char* Name;
    std::vector<ScreenType> Path;
    std::string Handler;
    std::string Answer;  // the popup's button that closes it
    std::function<void(Engine::Object&)> Prepare = {};
};

TEST_F(DoublePressTest, ADoubleTapOpensOnePopupAndAfterItsAnswerTheButtonOpensItAgain) {
    const std::vector<PopupCase> cases = {
        {"menu feedback", {}, MainScreen::FeedbackHandler, std::string(DoYouLikeGamePopup::CloseClickName)},
        {"feedback next with no issue checked",
         {ScreenType::FeedbackBegin},
         std::string(FeedbackBeginScreen::NextClickName),
         YesNoPopup::YesHandler},
        {"profile done with a short name",
         {ScreenType::Profile},
         ProfileScreen::DoneHandler,
         YesNoPopup::YesHandler,
         [](Engine::Object& window) { EnterName(window, "Al"); }},
    };
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Arrive(c.Path, true);
        const std::vector<std::string> stack = Stack();
        if (c.Prepare) c.Prepare(CurrentWindow());
        for (int showing = 0; showing < 2; ++showing) {
            Frame([&] {
                PushTap(c.Handler);
                PushTap(c.Handler);
            });
            Settle();
            ASSERT_NE(ScreenManager::CurrentPopup(), nullptr) << "showing " << showing;
            EXPECT_EQ(ScreenManager::QueuedPopupCount(), 0u) << "showing " << showing;
            ASSERT_TRUE(Press(c.Answer));
            Settle();
            EXPECT_EQ(ScreenManager::CurrentPopup(), nullptr) << "showing " << showing;
            EXPECT_EQ(ScreenManager::QueuedPopupCount(), 0u) << "showing " << showing;
            EXPECT_EQ(Stack(), stack);
        }
    }
}

}  // namespace
}  // namespace UiTesting
