// The profile screen: which names pass, the picture carousel, what Done stores and where it leads, and
// its look.
#include "ui/screens/profile_screen.h"

#include <string_view>

#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text_input.h"
#include "tests/ui/window_fixture.h"
#include "ui/popups/yes_no_popup.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;

// The helpers look things up in the window current at the time of the call, so they follow a
// change of screen. Screen() and NameInput() dereference what they find and may be called only
// while the profile is showing.
class ProfileScreenTest : public WindowFixture {
  protected:
    ProfileScreen& Screen() { return *CurrentWindow().GetComponent<ProfileScreen>(); }
    Engine::TextInput& NameInput() {
        Engine::TextInput* input = nullptr;
        FindInput(CurrentWindow(), input);
        return *input;
    }
    // The object of that name in the current window (the test fails without one).
    Engine::Object& Named(std::string_view name) {
        Engine::Object* found = NamedBelow(CurrentWindow(), name);
        EXPECT_NE(found, nullptr) << name;
        // A function that returns a reference cannot use a fatal assertion, so a missing name is
        // recorded as a failure and the window itself stands in, letting the test run on.
        return found ? *found : CurrentWindow();
    }
    // The object itself is tried before its children, depth first, so the first match in tree
    // order wins when a name occurs twice.
    static Engine::Object* NamedBelow(Engine::Object& object, std::string_view name) {
        if (object.Name() == name) return &object;
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            if (Engine::Object* found = NamedBelow(object.Child(i), name)) return found;
        return nullptr;
    }
    static void FindInput(Engine::Object& object, Engine::TextInput*& out) {
        if (!out) out = object.GetComponent<Engine::TextInput>();
        // The result doubles as the stop sign: once an input is found, neither this loop nor those
        // of the callers go on, and the first one is kept.
        for (std::size_t i = 0; i < object.ChildCount() && !out; ++i) FindInput(object.Child(i), out);
    }
};

TEST_F(ProfileScreenTest, ANameMustHaveThreeToThirtyCharactersBesideTheBlanksAroundIt) {
    StartGame(ScreenType::Profile);
    struct Case {
        std::string Name;
        bool Accepted;
    };
    // The limits are tried from both sides: 30 characters pass and 31 do not. "   Al   " is eight
    // characters long but leaves only two without its blanks, while "  Bob  " leaves three.
    const Case cases[] = {
        {"Al", false},
        {"   Al   ", false},  // blanks around it do not count
        {std::string(31, 'x'), false},
        {"", false},
        {"Ann", true},
        {"  Bob  ", true},
        {"Юля", true},  // three letters, six bytes
        {std::string(30, 'x'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.Name + "\"");
        // An accepted name sets this flag, so it is cleared each time; otherwise a later name that
        // was refused would still read as accepted.
        ProfileScreen::SetNameSet(false);
        // A refused name leaves the profile on show for the next case, while an accepted one has
        // moved on to the pre-level screen and the profile must be brought back.
        if (CurrentScreen() != "Personalization") {
            ScreenManager::ShowScreen(ScreenType::Profile);
            Settle();
        }
        NameInput().SetValue(c.Name);
        ASSERT_TRUE(Press(ProfileScreen::DoneHandler));
        Settle();
        EXPECT_EQ(ProfileScreen::NameSet(), c.Accepted);
        if (c.Accepted) {
            EXPECT_EQ(CurrentType(), ScreenType::PreLevel);
            EXPECT_EQ(PopupText(), "none");
        } else {
            EXPECT_EQ(CurrentScreen(), "Personalization");
            EXPECT_EQ(PopupText(), "This name cannot be used. Please try another one.");
            // The message is answered before the next case, so that a popup found later belongs to
            // that case and not to this one.
            ASSERT_TRUE(Press(YesNoPopup::YesHandler));
            Settle();
        }
    }
}

TEST_F(ProfileScreenTest, ThePicturesGoRoundInBothDirections) {
    StartGame(ScreenType::Profile);
    const int count = static_cast<int>(ProfileScreen::IconSprites().size());
    ASSERT_EQ(count, 12);
    EXPECT_EQ(Screen().IconIndex(), 0);
    ASSERT_TRUE(Press(ProfileScreen::ShiftLeftHandler));
    EXPECT_EQ(Screen().IconIndex(), count - 1);  // before the first: the last
    ASSERT_TRUE(Press(ProfileScreen::ShiftRightHandler));
    EXPECT_EQ(Screen().IconIndex(), 0);  // past the last: the first
    // Starting from 0, 12 + 2 = 14 steps go once round all twelve pictures and end at 14 - 12 = 2.
    for (int i = 0; i < count + 2; ++i) ASSERT_TRUE(Press(ProfileScreen::ShiftRightHandler));
    EXPECT_EQ(Screen().IconIndex(), 2);
}

TEST_F(ProfileScreenTest, TheBackKeyStaysOnTheProfile) {
    StartGame(ScreenType::Profile);
    PressBackKey();
    Settle();
    // Unlike on the main menu, the back key neither leaves the screen nor raises a question.
    EXPECT_EQ(CurrentScreen(), "Personalization");
    EXPECT_EQ(PopupText(), "none");
}

// The character takes the room a tall display has over a 16:9 one, and the chooser stays centred
// between the subtitle and Done.
TEST_F(ProfileScreenTest, LooksInEnglishAndRussian) {
    // Each look writes its character width into one of these, chosen by the height of the display;
    // the comparison after the loop therefore needs looks of both kinds.
    float shortSide = 0, tallSide = 0;
    for (const Look& look : Looks()) {
        OpenLook(look);
        StartGame(ScreenType::Profile);
        Press(ProfileScreen::ShiftRightHandler);
        Run(0.5f);
        Screenshot(std::string("profile_screen_") + look.Suffix);
        ExpectTextsFit(std::string("profile_screen_") + look.Suffix);
        const Engine::Rect character = Engine::RectTransform::Of(Named("Character")).WorldRect();
        const Engine::Rect field = Engine::RectTransform::Of(Named("_nameInput")).WorldRect();
        const Engine::Rect subtitle = Engine::RectTransform::Of(Named("Subtitle")).WorldRect();
        const Engine::Rect done = Engine::RectTransform::Of(Named("Button profile_done")).WorldRect();
        // Centred means that the gap from the subtitle to the character equals the gap from the
        // name field to Done, give or take one unit: 40 and 40.5 pass, 40 and 42 do not.
        EXPECT_NEAR(character.Y - subtitle.Bottom(), done.Y - field.Bottom(), 1) << look.Suffix;
        (look.Height == TallPhoneHeight ? tallSide : shortSide) = character.Width;
        // The name is typed in the script of the look's language, so the fit of the text is
        // checked with Latin and with Cyrillic letters.
        NameInput().SetValue(std::string(look.Language) == "English" ? "Alice" : "Алиса");
        Press(ProfileScreen::ShiftRightHandler);
        Run(0.2f);
        Screenshot(std::string("profile_screen_named_") + look.Suffix);
        ExpectTextsFit(std::string("profile_screen_named_") + look.Suffix);
    }
    // The margin of 100 asks for a clearly larger character on the tall display; a difference from
    // rounding alone would not do.
    EXPECT_GT(tallSide, shortSide + 100);
}

}  // namespace
}  // namespace UiTesting
