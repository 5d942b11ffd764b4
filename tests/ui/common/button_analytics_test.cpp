// Button clicks reach analytics under the names the windows give their buttons, whether a player taps
// or a script presses the named handler.
#include "ui/common/button_analytics.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/runtime/clock.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/button.h"
#include "framework/common_analytics/analytics_helper.h"
#include "framework/common_analytics/analytics_service_link.h"
#include "framework/common_analytics/local_analytics_service.h"
#include "tests/support/temp_folder.h"

namespace {

using Maivor::Common::AnalyticsHelper;
using Maivor::Common::LocalAnalyticsService;

// LocalAnalyticsService is reached through static calls, so it is reset both before and after a
// test to keep clicks from leaking into the next one.
class ButtonAnalyticsTest : public ::testing::Test {
  protected:
    // Declared before the scene and so destroyed after it: the folder object is still there while
    // the scene's components go down.
    TestSupport::TempFolder _temp{"buttons"};
    void SetUp() override {
        _folder = _temp.Path();
        Engine::Clock::Install(&_time);
        LocalAnalyticsService::Reset();
        LocalAnalyticsService::SetFolder(_folder);
        _scene.Add(Engine::Object::Create("Analytics")).AddComponent<Maivor::Common::AnalyticsServiceLink>();
    }
    void TearDown() override {
        LocalAnalyticsService::Reset();
        // The clock holds a pointer to _time, which is destroyed with the fixture, so it has to be
        // taken back here.
        Engine::Clock::Install(nullptr);
    }
    // One name gives three: "Play" makes the child "Play Button", the handler "Window.Play" and
    // the analytics name "Play". The click handler itself does nothing, so a test sees only the
    // reporting.
    Engine::Button& AddButton(Engine::Object& window, const std::string& name) {
        Engine::Object& object = window.AddChild(name + " Button");
        auto& button = object.AddComponent<Engine::Button>();
        button.OnClick("Window." + name, [] {});
        object.AddComponent<Maivor::Common::ButtonAnalytics>(name);
        return button;
    }
    // Reads the log as one JSON object per line and keeps the order of the clicks. Without a log
    // file the stream yields no lines and the result is empty.
    std::vector<std::string> ClickedNames() const {
        std::vector<std::string> names;
        std::ifstream in(_folder / LocalAnalyticsService::FileName);
        for (std::string line; std::getline(in, line);) {
            const auto json = nlohmann::json::parse(line);
            // Other events may share the log; value() with a default also passes over a line that
            // has no "event" key.
            if (json.value("event", "") == "Btn Click") names.push_back(json["parameters"]["Button Click"]);
        }
        return names;
    }

    Engine::ManualTimeSource _time;
    Engine::Scene _scene;
    std::filesystem::path _folder;
};

TEST_F(ButtonAnalyticsTest, TapsAndNamedPressesAreReportedUnderTheButtonsName) {
    Engine::Object& window = _scene.Add(Engine::Object::Create("Window"));
    Engine::Button& play = AddButton(window, "Play");
    AddButton(window, "Options");
    _scene.Frame();

    play.Click();                                                  // a tap
    ASSERT_TRUE(Engine::Button::Press(window, "Window.Options"));  // a scripted press
    EXPECT_EQ(ClickedNames(), (std::vector<std::string>{"Play", "Options"}));
    EXPECT_EQ(AnalyticsHelper::LastButton(), "Options");
}

TEST_F(ButtonAnalyticsTest, AButtonThatCannotBePressedReportsNothing) {
    Engine::Object& window = _scene.Add(Engine::Object::Create("Window"));
    Engine::Button& play = AddButton(window, "Play");
    _scene.Frame();
    play.SetInteractable(false);
    // Click returns whether the press was taken, and the log is read as well to show that a
    // refused press leaves no trace.
    EXPECT_FALSE(play.Click());
    EXPECT_EQ(ClickedNames(), std::vector<std::string>{});
}

}  // namespace
