// The social button over a network whose calls the test answers, with the game's popups.
#include "ui/widgets/social_button.h"

#include <gtest/gtest.h>

#include "engine/sdl/button.h"
#include "tests/ui/window_fixture.h"
#include "ui/popups/yes_no_popup.h"

namespace {

using namespace Maivor::UI;

class SocialButtonTest : public UiTesting::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        StartGame();
        Engine::Object& made = CurrentWindow().AddChild(BuildSocialButton(Theme::Default(), "social_share"));
        Engine::RectTransform::Of(made).SetRect(100, 300, 800, 140);
        button = made.GetComponent<SocialButton>();
        button->Init([this] { return connected; },
                     [this] {
                         ++connects;
                         return connecting;
                     },
                     [this] {
                         connected = false;
                         return Engine::Promise<>::Resolved();
                     },
                     [this] {
                         ++shares;
                         return Engine::Promise<bool>::Resolved(true);
                     });
        Frame();
    }
    bool PressOn(const char* handler) { return Engine::Button::Press(button->GetObject(), handler); }

    SocialButton* button = nullptr;
    bool connected = false;
    int connects = 0;
    int shares = 0;
    Engine::Promise<> connecting;
};

// Sharing while not connected connects first; presses while that runs are ignored; the popup tells.
TEST_F(SocialButtonTest, SharingConnectsFirstAndSaysHowItWent) {
    for (const bool connectsOk : {true, false}) {
        SCOPED_TRACE(connectsOk);
        connected = false;
        connects = shares = 0;
        connecting = Engine::Promise<>();
        ASSERT_TRUE(PressOn(SocialButton::ShareHandler));
        EXPECT_TRUE(button->Busy());
        PressOn(SocialButton::ShareHandler);
        EXPECT_EQ(connects, 1);
        connected = connectsOk;
        connecting.Resolve();
        EXPECT_FALSE(button->Busy());
        EXPECT_EQ(shares, connectsOk ? 1 : 0);
        Settle();
        EXPECT_EQ(PopupText(), connectsOk ? "Shared!" : "Sharing failed. Please try again.");
        Press(YesNoPopup::YesHandler);
        Settle();
    }
}

// The connect and disconnect faces follow the network's state, also when it changes elsewhere.
TEST_F(SocialButtonTest, TheFaceFollowsTheConnection) {
    Engine::Object& face = button->GetObject();
    const auto shown = [&face](std::size_t child) { return face.Child(child).ActiveSelf(); };
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    connected = true;  // connected by some other part of the game
    Run(SocialButton::RefreshSeconds + 0.1f);
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1));
    ASSERT_TRUE(PressOn(SocialButton::ChangeStateHandler));
    EXPECT_FALSE(connected);
    EXPECT_TRUE(shown(0));
}

}  // namespace
