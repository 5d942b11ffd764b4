// The screen manager with its real page flip and popups on the headless renderer: the screen history,
// the serialised screen changes, the popup queue and the back key.
#include "ui/screen_manager.h"

#include <string>
#include <vector>

#include "engine/runtime/log.h"
#include "engine/sdl/button.h"
#include "engine/sdl/image.h"
#include "framework/common_analytics/analytics_helper.h"
#include "tests/support/ui_fixture.h"
#include "ui/kit/kit.h"
#include "ui/kit/theme.h"
#include "ui/page_flipper.h"
#include "ui/popups/wait_popup.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/screen_activation_listener.h"
#include "ui/screen_base.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;
using Journal = std::vector<std::string>;

// A screen in one colour that writes what happens to it into a journal.
class JournalScreen : public ScreenBase {
  public:
    JournalScreen(std::string name, Journal& journal) : _name(std::move(name)), _journal(journal) {}
    std::string_view Name() const override { return _name; }
    void Back() override { _journal.push_back(_name + " back"); }

  protected:
    void OnEnable() override { _journal.push_back(_name + " enabled"); }
    void OnDisable() override { _journal.push_back(_name + " disabled"); }

  private:
    std::string _name;
    Journal& _journal;
};

// An inactive part of a screen that listens for its activation.
class JournalListener : public Engine::Component, public IScreenActivationListener {
  public:
    JournalListener(std::string name, Journal& journal) : _name(std::move(name)), _journal(journal) {}
    void OnScreenActivated() override { _journal.push_back(_name + " activated"); }
    void OnScreenDeactivated() override { _journal.push_back(_name + " deactivated"); }

  private:
    std::string _name;
    Journal& _journal;
};

// The first text of the tree (a popup's message comes before its buttons).
Engine::Text* FindText(Engine::Object& object) {
    if (auto* text = object.GetComponent<Engine::Text>()) return text;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (auto* text = FindText(object.Child(i))) return text;
    return nullptr;
}

constexpr Engine::Color Red = Engine::Color::Hex(0xd03020);
constexpr Engine::Color Blue = Engine::Color::Hex(0x2040d0);
constexpr Engine::Color Green = Engine::Color::Hex(0x20a040);

class ScreenManagerTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        UseLanguages({{"yes", "Yes", "Да"},
                      {"no", "No", "Нет"},
                      {"ok", "OK", "Хорошо"},
                      {"question", "Really?", "Точно?"},
                      {"score_line", "You scored {0} in round {1}", "Ты набрал {0} в раунде {1}"}});
    }

    // The manager on a canvas with three one-colour screens and the game's generic popups.
    void StartManager(ScreenType first = ScreenType::MainMenu) {
        Engine::Object& canvas = AddCanvas();
        ScreenManagerConfig config;
        config.PageFlipperTemplate =
            Engine::ObjectTemplate([] { return BuildPageFlipper(Theme::Default()); });
        const auto screen = [this](ScreenType type, std::string name, Engine::Color color) {
            config_screens.push_back({type, Engine::ObjectTemplate([this, name, color] {
                                          auto root = WindowRoot(name);
                                          root->AddComponent<Engine::Image>().SetTint(color);
                                          root->AddComponent<JournalScreen>(name, journal);
                                          Engine::Object& part = root->AddChild("Listening part");
                                          part.SetActive(false);
                                          part.AddComponent<JournalListener>(name, journal);
                                          return root;
                                      })});
        };
        screen(ScreenType::MainMenu, "Menu", Red);
        screen(ScreenType::PreLevel, "Pre", Blue);
        screen(ScreenType::Game, "Game", Green);
        config.ScreenTemplates = std::move(config_screens);
        config.PopupTemplates = {
            {PopupType::YesNo, Engine::ObjectTemplate([] { return BuildYesNoPopup(Theme::Default()); })},
            {PopupType::Ok, Engine::ObjectTemplate([] { return BuildOkPopup(Theme::Default()); })},
            {PopupType::Wait, Engine::ObjectTemplate([] { return BuildWaitPopup(Theme::Default()); })},
        };
        config.FirstScreen = first;
        manager = &canvas.AddComponent<ScreenManager>(canvas, std::move(config));
    }

    // Frames until the page flip of the change in progress is down.
    void FinishChange() {
        for (int i = 0; i < 100 && ScreenManager::IsChangingScreen(); ++i) Frame();
        ASSERT_FALSE(ScreenManager::IsChangingScreen());
    }

    std::string Current() const {
        const auto* current = ScreenManager::CurrentScreen();
        return current ? std::string(current->Screen->Name()) : "none";
    }
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const auto& element : manager->ScreenStack()) names.emplace_back(element.Screen->Name());
        return names;
    }
    Engine::Text& PopupText() { return *FindText(*ScreenManager::CurrentPopup()->Popup); }
    // Presses a named button of the popup on display, as a script would.
    void Answer(const char* handler) {
        ASSERT_TRUE(ScreenManager::CurrentPopup());
        ASSERT_TRUE(Engine::Button::Press(*ScreenManager::CurrentPopup()->Popup, handler));
    }

    Journal journal;
    std::vector<ScreenTypeTemplate> config_screens;
    ScreenManager* manager = nullptr;
};

TEST_F(ScreenManagerTest, TheFirstScreenIsShownWithoutAHideAndBecomesCurrentAfterItsEnableAndListeners) {
    StartManager();
    EXPECT_EQ(Current(), "none");
    Frame();  // the scene starts: the change begins and is carried out at the end of this frame
    EXPECT_EQ(journal, (Journal{"Menu enabled", "Menu activated"}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Menu"}));
    EXPECT_EQ(Maivor::Common::AnalyticsHelper::CurrentScreen(), "Menu");
    EXPECT_EQ(ScreenManager::PrevScreen(), nullptr);
    // Nothing was on display before it: no page is turned.
    EXPECT_FALSE(manager->Flipper()->Captured());
    FinishChange();
}

TEST_F(ScreenManagerTest, ScreenChangesAskedForInOneFrameAreCarriedOutInOrderOneFlipApart) {
    StartManager();
    Frame();
    FinishChange();
    journal.clear();

    ScreenManager::ShowScreen(ScreenType::PreLevel);
    ScreenManager::ShowScreen(ScreenType::Game);
    std::vector<int> frameOfEnable;
    for (int frame = 1; frame <= 60; ++frame) {
        const std::size_t before = journal.size();
        Frame();
        for (std::size_t i = before; i < journal.size(); ++i)
            if (journal[i].ends_with("enabled") && !journal[i].ends_with("disabled"))
                frameOfEnable.push_back(frame);
    }
    EXPECT_EQ(journal, (Journal{"Menu disabled", "Menu deactivated", "Pre enabled", "Pre activated",
                                "Pre disabled", "Pre deactivated", "Game enabled", "Game activated"}));
    ASSERT_EQ(frameOfEnable.size(), 2u);
    EXPECT_EQ(frameOfEnable[0], 1);
    // The second waits for the first one's overlay to go down.
    const float lifetime = manager->Flipper()->Lifetime();
    EXPECT_GE((frameOfEnable[1] - frameOfEnable[0]) * FrameTime, lifetime - 1e-3f);
    EXPECT_LE((frameOfEnable[1] - frameOfEnable[0]) * FrameTime, lifetime + 3 * FrameTime);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Menu", "Pre", "Game"}));
}

TEST_F(ScreenManagerTest, TheHistoryKeepsInstancesAndReturnsWithoutTellingListeners) {
    StartManager();
    Frame();
    FinishChange();
    Engine::Object* menu = manager->ExistingWindow(ScreenType::MainMenu);
    journal.clear();

    // The screen on top shown again: the same instance, disabled, enabled again, pushed a second time.
    ScreenManager::ShowScreen(ScreenType::MainMenu);
    Frame();
    FinishChange();
    EXPECT_EQ(journal, (Journal{"Menu disabled", "Menu deactivated", "Menu enabled", "Menu activated"}));
    EXPECT_EQ(manager->ExistingWindow(ScreenType::MainMenu), menu);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Menu", "Menu"}));

    ScreenManager::ShowScreen(ScreenType::Game);
    Frame();
    FinishChange();
    ASSERT_NE(ScreenManager::PrevScreen(), nullptr);
    EXPECT_EQ(ScreenManager::PrevScreen()->Screen->Name(), "Menu");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Menu", "Menu", "Game"}));  // reading it changes nothing
    journal.clear();

    ScreenManager::ShowPreviousScreen();
    Frame();
    FinishChange();
    EXPECT_EQ(journal, (Journal{"Game disabled", "Game deactivated", "Menu enabled"}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Menu", "Menu"}));
    EXPECT_TRUE(menu->ActiveSelf());
    EXPECT_FALSE(manager->ExistingWindow(ScreenType::Game)->ActiveSelf());
}

TEST_F(ScreenManagerTest, WindowsAreBuiltAheadInactiveWhileTheMenuWaitsAndWokenOnFirstUse) {
    StartManager();
    Frame();
    FinishChange();
    journal.clear();
    Frames(10);

    // Built, placed on the canvas and inactive; nothing of theirs ran, nothing was reported.
    EXPECT_EQ(journal, Journal{});
    EXPECT_EQ(Maivor::Common::AnalyticsHelper::CurrentScreen(), "Menu");
    for (const ScreenType type : {ScreenType::PreLevel, ScreenType::Game}) {
        Engine::Object* window = manager->ExistingWindow(type);
        ASSERT_NE(window, nullptr) << ScreenTypeName(type);
        EXPECT_FALSE(window->ActiveSelf()) << ScreenTypeName(type);
    }
    for (const PopupType type : {PopupType::YesNo, PopupType::Ok, PopupType::Wait}) {
        Engine::Object* window = manager->ExistingWindow(type);
        ASSERT_NE(window, nullptr) << PopupTypeName(type);
        EXPECT_FALSE(window->ActiveSelf()) << PopupTypeName(type);
    }

    // First use: the same instance, in front, shown as a window made then would be.
    Engine::Object* pre = manager->ExistingWindow(ScreenType::PreLevel);
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    Frame();
    FinishChange();
    EXPECT_EQ(journal, (Journal{"Menu disabled", "Menu deactivated", "Pre enabled", "Pre activated"}));
    EXPECT_EQ(&ScreenManager::CurrentScreen()->Screen->GetObject(), pre);
    EXPECT_TRUE(pre->ActiveSelf());
    EXPECT_EQ(Maivor::Common::AnalyticsHelper::CurrentScreen(), "Pre");

    Engine::Object* ok = manager->ExistingWindow(PopupType::Ok);
    (void)ScreenManager::ShowPopup(PopupType::Ok, "question");
    Frame();
    ASSERT_NE(ScreenManager::CurrentPopup(), nullptr);
    EXPECT_EQ(ScreenManager::CurrentPopup()->Popup, ok);
    EXPECT_TRUE(ok->ActiveSelf());
    EXPECT_EQ(PopupText().Content(), "Really?");
}

TEST_F(ScreenManagerTest, NothingIsBuiltAheadAwayFromTheMenu) {
    StartManager(ScreenType::PreLevel);
    Frame();
    FinishChange();
    Frames(10);
    EXPECT_EQ(manager->ExistingWindow(ScreenType::Game), nullptr);
    EXPECT_EQ(manager->ExistingWindow(PopupType::YesNo), nullptr);
}

TEST_F(ScreenManagerTest, TheHistoryKeepsTheNewestScreensUpToItsLimit) {
    // Round after round the game goes from screen to screen without going back; the history keeps the
    // newest ones, so going back still finds the screen before.
    StartManager();
    Frame();
    FinishChange();
    const ScreenType cycle[] = {ScreenType::PreLevel, ScreenType::Game, ScreenType::MainMenu};
    for (std::size_t i = 0; i < ScreenManager::ScreenHistoryLimit + 5; ++i) {
        ScreenManager::ShowScreen(cycle[i % 3]);
        Frame();
        FinishChange();
    }
    ASSERT_EQ(manager->ScreenStack().size(), ScreenManager::ScreenHistoryLimit);
    const std::vector<std::string> stack = Stack();
    EXPECT_EQ(std::vector<std::string>(stack.end() - 3, stack.end()),
              (std::vector<std::string>{"Pre", "Game", "Menu"}));

    ScreenManager::ShowPreviousScreen();
    Frame();
    FinishChange();
    EXPECT_EQ(Current(), "Game");
}

TEST_F(ScreenManagerTest, AScreenWithoutAWindowOrNoPreviousScreenLeavesTheCurrentOne) {
    StartManager();
    Frame();
    FinishChange();
    Engine::LogCapture log;
    ScreenManager::ShowScreen(ScreenType::Leaderboard);
    ScreenManager::ShowPreviousScreen();
    Frames(3);
    EXPECT_EQ(Current(), "Menu");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Menu"}));
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "ScreenManager.ShowScreen: no window for screen Leaderboard; the current screen stays"}));
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{
                  "ScreenManager.ShowPreviousScreen: no previous screen; the current screen stays"}));
}

TEST_F(ScreenManagerTest, ThePageFlipShowsTheOldScreenOverTheNewOneAndFoldsItAway) {
    Open(TallPhoneWidth, TallPhoneHeight);
    StartManager();
    Frame();
    FinishChange();
    Frame();
    const Engine::Vector2 middle{540, 960}, bottomRight{1000, 1800}, topLeft{80, 120};
    EXPECT_EQ(PixelAt(middle), Red);

    ScreenManager::ShowScreen(ScreenType::Game);
    Frame();  // the new screen is in place, under the picture of the old one
    ASSERT_TRUE(manager->Flipper()->Captured());
    EXPECT_EQ(PixelAt(middle), Red);
    EXPECT_EQ(PixelAt(topLeft), Red);
    Screenshot("page_flip_start");
    Run(manager->Flipper()->Lifetime() / 4);
    Screenshot("page_flip_middle");
    // Half way: the corner that lifts first shows the new screen or the page's back, the spine the old one.
    EXPECT_NE(PixelAt(bottomRight), Red);
    EXPECT_EQ(PixelAt({20, 60}), Red);
    FinishChange();
    Frame();
    EXPECT_EQ(PixelAt(middle), Green);
    EXPECT_EQ(PixelAt(topLeft), Green);
}

// The picture of the old screen is lost with the renderer's targets (an app sent to the background in the
// middle of a change): the page goes down and the new screen shows, while the change still holds the lock.
TEST_F(ScreenManagerTest, ThePageGoesDownWhenTheRendererLosesItsTargets) {
    Open(TallPhoneWidth, TallPhoneHeight);
    StartManager();
    Frame();
    FinishChange();
    Frame();
    const Engine::Vector2 middle{540, 960};
    ScreenManager::ShowScreen(ScreenType::Game);
    Frame();
    ASSERT_EQ(PixelAt(middle), Red);
    display->HandleRenderReset(false);
    Frame();
    EXPECT_FALSE(manager->Flipper()->Captured());
    EXPECT_EQ(PixelAt(middle), Green);
    EXPECT_TRUE(ScreenManager::IsChangingScreen()) << "the change is not over yet";
    FinishChange();
    Frame();
    EXPECT_EQ(PixelAt(middle), Green);
}

TEST_F(ScreenManagerTest, ThePageFoldsOnDisplaysOfEveryShape) {
    // Every frame of a fold, letterboxed above and below, at the sides, and at full size.
    for (const auto& [width, height] :
         {std::pair{540, 960}, {540, 1170}, {800, 600}, {1080, 2340}, {333, 777}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Open(width, height);
        StartManager();
        Frame();
        FinishChange();
        ScreenManager::ShowScreen(ScreenType::Game);
        Frame();
        EXPECT_TRUE(manager->Flipper()->Captured());
        EXPECT_EQ(PixelAt({540, 960}), Red);
        FinishChange();
        Frame();
        EXPECT_EQ(PixelAt({540, 960}), Green);
    }
}

// ---- popups ----

TEST_F(ScreenManagerTest, PopupsAreShownOneAtATimeInTheOrderAskedAndAnswerOnce) {
    StartManager();
    Frame();
    FinishChange();
    std::vector<std::string> answers;
    ScreenManager::ShowPopup(PopupType::YesNo, "question").Then([&](bool yes) {
        answers.push_back(std::string("first ") + (yes ? "yes" : "no"));
    });
    ScreenManager::ShowPopup(PopupType::Ok, "score_line", {120, 3}).Then([&](bool yes) {
        answers.push_back(std::string("second ") + (yes ? "yes" : "no"));
    });
    Frame();
    ASSERT_NE(ScreenManager::CurrentPopup(), nullptr);
    EXPECT_EQ(ScreenManager::CurrentPopup()->Type, PopupType::YesNo);
    EXPECT_EQ(PopupText().Content(), "Really?");
    EXPECT_EQ(ScreenManager::QueuedPopupCount(), 1u);
    EXPECT_EQ(Maivor::Common::AnalyticsHelper::CurrentScreen(), "Generic Yes No");
    Run(Theme::Default().PopupShow.Duration);
    Screenshot("popup_yes_no");

    // A tap on "no": the answer arrives in that frame, and the next popup is shown in that same frame.
    Engine::Object& first = *ScreenManager::CurrentPopup()->Popup;
    Engine::Button* no = Engine::Button::Find(first, YesNoPopup::NoHandler);
    ASSERT_NE(no, nullptr);
    const Engine::Rect area = Engine::RectTransform::Of(no->GetObject()).WorldRect();
    Tap({area.X + area.Width / 2, area.Y + area.Height / 2});
    EXPECT_EQ(answers, (std::vector<std::string>{"first no"}));
    ASSERT_NE(ScreenManager::CurrentPopup(), nullptr);
    EXPECT_EQ(ScreenManager::CurrentPopup()->Type, PopupType::Ok);
    // The finished text passes through the popup unchanged.
    EXPECT_EQ(PopupText().Content(), "You scored 120 in round 3");
    EXPECT_TRUE(first.ActiveSelf());  // still playing its hide
    Run(Theme::Default().PopupHide.Duration + 3 * FrameTime);
    EXPECT_FALSE(first.ActiveSelf());

    // A second press of the same answer does nothing: it is given once.
    Answer(YesNoPopup::YesHandler);
    Engine::Button::Press(*manager->ExistingWindow(PopupType::Ok), YesNoPopup::YesHandler);
    Frames(2);
    EXPECT_EQ(answers, (std::vector<std::string>{"first no", "second yes"}));
    EXPECT_EQ(ScreenManager::CurrentPopup(), nullptr);
}

TEST_F(ScreenManagerTest, TheBackKeyGoesToThePopupAloneElseToTheScreen) {
    StartManager();
    Frame();
    FinishChange();
    journal.clear();
    std::vector<bool> answers;
    ScreenManager::ShowPopup(PopupType::YesNo, "question").Then([&](bool yes) { answers.push_back(yes); });
    Frame();
    PressBackKey();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(ScreenManager::CurrentPopup(), nullptr);
    EXPECT_EQ(journal, Journal{});  // the screen under it heard nothing
    Run(0.5f);
    PressBackKey();
    EXPECT_EQ(journal, (Journal{"Menu back"}));
}

TEST_F(ScreenManagerTest, HideAllPopupsDropsTheQueuedRequestsOfOneTypeAndKeepsTheOrderOfTheRest) {
    StartManager();
    Frame();
    FinishChange();
    std::vector<std::string> shown;
    ScreenManager::ShowPopup(PopupType::YesNo, "question");
    ScreenManager::ShowPopup(PopupType::Ok, "ok");
    ScreenManager::ShowPopup(PopupType::YesNo, "no");
    ScreenManager::ShowPopup(PopupType::Ok, "yes");
    Frame();
    ScreenManager::HideAllPopups(PopupType::YesNo);  // the one on display and the queued one
    for (int i = 0; i < 40 && (ScreenManager::CurrentPopup() || ScreenManager::QueuedPopupCount() > 0); ++i) {
        Frame();
        if (ScreenManager::CurrentPopup()) {
            const std::string text = PopupText().Content();
            if (shown.empty() || shown.back() != text) shown.push_back(text);
            Answer(YesNoPopup::YesHandler);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"OK", "Yes"}));
}

TEST_F(ScreenManagerTest, AWaitPopupAnswersWhatItWaitedForOrFalseWhenCancelled) {
    StartManager();
    Frame();
    FinishChange();
    struct Case {
        const char* Name;
        bool Cancel;
        bool Waited;
        bool Expected;
    };
    for (const Case c :
         {Case{"resolved true", false, true, true}, Case{"resolved false", false, false, false},
          Case{"cancelled, then resolved true", true, true, false}}) {
        SCOPED_TRACE(c.Name);
        Engine::Promise<bool> waited;
        std::optional<bool> answer;
        ScreenManager::ShowWaitPopup("question", waited).Then([&](bool value) { answer = value; });
        Frame();
        ASSERT_NE(ScreenManager::CurrentPopup(), nullptr);
        // One dot right after the text, on its line; the two still to come are drawn clear.
        EXPECT_EQ(PopupText().Content(), "Really?.<color=#00000000>..</color>");
        Run(1.0f);  // the dots count up to three and start again
        EXPECT_TRUE(PopupText().Content().starts_with("Really?."));
        EXPECT_EQ(PopupText().Content().find('\n'), std::string::npos);
        if (c.Cancel) PressBackKey();
        waited.Resolve(c.Waited);
        Frame();
        EXPECT_EQ(answer, c.Expected);
        EXPECT_EQ(ScreenManager::CurrentPopup(), nullptr);
        Run(0.5f);
    }
}

}  // namespace
}  // namespace UiTesting
