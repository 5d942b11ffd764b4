// Toggles, toggle groups and text input, driven by taps and typed text.
#include <string>
#include <vector>

#include "engine/sdl/text_input.h"
#include "engine/sdl/toggle.h"
#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

// Adds nothing to the shared display fixture and only gives these tests their own suite name.
class WidgetsTest : public TestSupport::DisplayFixture {};

TEST_F(WidgetsTest, TogglesInAGroupKeepOneOn) {
    Object& canvas = AddCanvas();
    auto& group = canvas.AddComponent<ToggleGroup>();
    // The handlers below hold this vector by reference and index it when they run, so a toggle
    // must not report a change before it has been pushed here.
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // The toggles start at x = 0, 300 and 600 and are 200 wide, so a tap at x = 400 lands on
        // the second one, which covers 300 to 500.
        Object& item = canvas.AddChild(MakeImage("Toggle " + std::to_string(i),
                                                 {static_cast<float>(i) * 300, 0, 200, 200}, Color::White()));
        Object& check = item.AddChild(MakeImage("Check", {50, 50, 100, 100}, Color::Black()));
        auto& toggle = item.AddComponent<Toggle>();
        toggle.SetCheckmark(&check);
        toggle.SetGroup(&group);
        // A handler of a toggle turning on finds it as the group's active one.
        toggle.OnValueChanged().Add([&changes, &group, &toggles, i](bool on) {
            changes.push_back(std::to_string(i) + (on ? " on" : " off"));
            if (on) {
                EXPECT_EQ(group.ActiveToggle(), toggles[static_cast<std::size_t>(i)]);
            }
        });
        toggles.push_back(&toggle);
    }
    // Passing false as the second argument turns the toggle on without telling its handlers, so "0
    // on" is missing from the changes checked later.
    toggles[0]->SetIsOn(true, false);
    Frame();
    Tap({400, 100});
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_FALSE(toggles[0]->IsOn());
    // The toggle that loses its place reports first, then the new one. The group already names the
    // new one when its handler runs, as the handler itself checks.
    EXPECT_EQ(changes, (std::vector<std::string>{"0 off", "1 on"}));
    // Each checkmark is the first child of its toggle and is shown or hidden with the toggle's
    // state.
    EXPECT_FALSE(canvas.Child(0).Child(0).ActiveSelf());
    EXPECT_TRUE(canvas.Child(1).Child(0).ActiveSelf());
    // The one that is on stays on when tapped, unless the group allows all off.
    Tap({400, 100});
    EXPECT_TRUE(toggles[1]->IsOn());
    group.SetAllowSwitchOff(true);
    Tap({400, 100});
    EXPECT_FALSE(toggles[1]->IsOn());
    EXPECT_EQ(group.ActiveToggle(), nullptr);

    // A named handler is pressed like a tap.
    bool sound = false;
    toggles[2]->OnChanged("Options.SoundToggle", [&sound](bool on) { sound = on; });
    // Press looks for the handler's name under the given root and reports whether it found one.
    // This toggle was off, so pressing it passes true to the handler.
    EXPECT_TRUE(Toggle::Press(scene->Root(), "Options.SoundToggle"));
    EXPECT_TRUE(sound);
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_FALSE(Toggle::Press(scene->Root(), "Options.Missing"));
}

TEST_F(WidgetsTest, TextInputTakesTypedTextUpToItsLimit) {
    Object& canvas = AddCanvas();
    Object& field = canvas.AddChild(MakeImage("Field", {0, 0, 600, 100}, Color::White()));
    auto& input = field.AddComponent<TextInput>();
    Object& text = field.AddChild(MakeText("Text", {0, 0, 600, 100}, ""));
    Object& placeholder = field.AddChild(MakeText("Placeholder", {0, 0, 600, 100}, "Name"));
    input.SetTextElement(text.GetComponent<Text>());
    input.SetPlaceholder(&placeholder);
    // The limit counts characters, not bytes: the three Cyrillic letters typed below already take
    // six bytes in UTF-8.
    input.SetCharacterLimit(5);
    std::vector<std::string> ended;
    input.OnEndEdit().Add([&ended](const std::string& value) { ended.push_back(value); });
    Frame();
    EXPECT_TRUE(placeholder.ActiveSelf());

    Tap({300, 50});
    ASSERT_TRUE(input.IsFocused());
    EXPECT_FALSE(placeholder.ActiveSelf());
    Frame([&] { Input().PushText("Жук"); });
    Frame([&] { Input().PushText("<b>x"); });
    // Three of the five places are taken, so the first two characters of "<b>x" are accepted and
    // the rest dropped. Text that is too long is cut, not refused whole.
    EXPECT_EQ(input.Value(), "Жук<b");
    Frame([&] { Input().PushEditKey(EditKey::Backspace); });
    EXPECT_EQ(input.Value(), "Жук<");
    // Both keys arrive in one frame and must be handled in order: Home moves the caret to the
    // start, then Delete removes the letter after it, with both of its bytes.
    Frame([&] {
        Input().PushEditKey(EditKey::Home);
        Input().PushEditKey(EditKey::Delete);
    });
    EXPECT_EQ(input.Value(), "ук<");
    // A press elsewhere ends the edit.
    Tap({900, 900});
    EXPECT_FALSE(input.IsFocused());
    // The edit ends once and reports the final value, not the steps on the way.
    EXPECT_EQ(ended, (std::vector<std::string>{"ук<"}));
    EXPECT_EQ(text.GetComponent<Text>()->Content(), "ук<");
    // Rich text is off in the field's text element, so a typed "<" is shown as a character and
    // cannot begin a tag.
    EXPECT_FALSE(text.GetComponent<Text>()->RichText());
}

}  // namespace
}  // namespace EngineSdlTest
