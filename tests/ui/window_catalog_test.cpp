// The game's window catalog on the headless renderer: while the main menu waits, every window of the
// catalog is built ahead and stays inactive until it is first shown, and then it is that instance.
#include "ui/window_catalog.h"

#include "framework/common_analytics/analytics_helper.h"
#include "tests/ui/window_fixture.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;

class WindowCatalogTest : public WindowFixture {};

TEST_F(WindowCatalogTest, EveryWindowIsBuiltInactiveWhileTheMenuWaitsAndShownAsThatInstance) {
    StartGame();
    Frames(static_cast<int>(ScreenCatalog().size() + PopupCatalog().size()) + 5);

    for (const ScreenRow& row : ScreenCatalog()) {
        Engine::Object* window = manager->ExistingWindow(row.Type);
        ASSERT_NE(window, nullptr) << ScreenTypeName(row.Type);
        EXPECT_EQ(window->ActiveSelf(), row.Type == ScreenType::MainMenu) << ScreenTypeName(row.Type);
    }
    for (const PopupRow& row : PopupCatalog()) {
        Engine::Object* window = manager->ExistingWindow(row.Type);
        ASSERT_NE(window, nullptr) << PopupTypeName(row.Type);
        EXPECT_FALSE(window->ActiveSelf()) << PopupTypeName(row.Type);
    }
    EXPECT_EQ(CurrentType(), ScreenType::MainMenu);
    EXPECT_EQ(Maivor::Common::AnalyticsHelper::CurrentScreen(), CurrentScreen());

    Engine::Object* options = manager->ExistingWindow(ScreenType::Options);
    ScreenManager::ShowScreen(ScreenType::Options);
    ASSERT_TRUE(WaitForScreen(ScreenType::Options));
    EXPECT_EQ(&CurrentWindow(), options);
    EXPECT_TRUE(options->ActiveSelf());

    Engine::Object* question = manager->ExistingWindow(PopupType::YesNo);
    (void)ScreenManager::ShowPopup(PopupType::YesNo, "really_quit");
    Settle();
    ASSERT_NE(ScreenManager::CurrentPopup(), nullptr);
    EXPECT_EQ(ScreenManager::CurrentPopup()->Popup, question);
    EXPECT_TRUE(question->ActiveSelf());
}

}  // namespace
}  // namespace UiTesting
