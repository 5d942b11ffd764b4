// The press that hides a window is taken once per showing: a double tap acts once, a press while the
// window is being hidden is refused, and showing the window again lets the next press through. A press
// that opens a popup is refused once the window is on its way out.
#include "ui/animated_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/scene.h"

namespace UiTesting {
namespace {

using Maivor::UI::AnimatedWindow;

class PressProbe : public AnimatedWindow {
  public:
    using AnimatedWindow::TakeHidingPress;
    using AnimatedWindow::TakePopupPress;
};

enum class Step { Press, PopupPress, Hide, Show, MarkShown };

struct GuardCase {
    const char* Name;
    std::vector<Step> Steps;
    std::vector<bool> Presses;  // what each Press and PopupPress step returned
};

TEST(AnimatedWindowTest, TakesOneHidingPressPerShowing) {
    const std::vector<GuardCase> cases = {
        {"the first press", {Step::Press}, {true}},
        {"a second press", {Step::Press, Step::Press}, {true, false}},
        {"a press while being hidden", {Step::Hide, Step::Press}, {false}},
        {"shown again after its hide",
         {Step::Press, Step::Hide, Step::Show, Step::Press, Step::Press},
         {true, true, false}},
        {"shown without its show step",
         {Step::Press, Step::Hide, Step::MarkShown, Step::Press},
         {true, true}},
        {"shown again before its hide began", {Step::Press, Step::Show, Step::Press}, {true, true}},
        // Without a screen manager no popup is up or queued: only the window's own state refuses.
        {"popup presses", {Step::PopupPress, Step::PopupPress, Step::Press}, {true, true, true}},
        {"a popup press once the hiding press is taken", {Step::Press, Step::PopupPress}, {true, false}},
        {"a popup press while being hidden, then shown again",
         {Step::Hide, Step::PopupPress, Step::Show, Step::PopupPress},
         {false, true}},
    };
    for (const GuardCase& test : cases) {
        Engine::Scene scene;
        auto& window = scene.Add(Engine::Object::Create("Window")).AddComponent<PressProbe>();
        std::vector<bool> presses;
        for (const Step step : test.Steps) {
            bool skip = false;
            switch (step) {
                case Step::Press:
                    presses.push_back(window.TakeHidingPress());
                    break;
                case Step::PopupPress:
                    presses.push_back(window.TakePopupPress());
                    break;
                case Step::Hide:
                    (void)window.PlayHideAnimation(skip);
                    break;
                case Step::Show:
                    window.PlayShowAnimation();
                    break;
                case Step::MarkShown:
                    window.MarkShown();
                    break;
            }
        }
        EXPECT_EQ(presses, test.Presses) << test.Name;
    }
}

}  // namespace
}  // namespace UiTesting
