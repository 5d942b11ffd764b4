// SortingLayerSetter: the named layer reaches the active drawing components of its subtree when it starts.
#include <gtest/gtest.h>

#include "app/startup/common/sorting_layer_setter.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/widgets.h"

namespace AppTest {
namespace {

using Maivor::Common::SortingLayerSetter;

// Builds one canvas with a setter on Panel and another, with an unknown layer name, on Unknown,
// then runs one frame so that both setters start.
TEST(SortingLayerSetterTest, ActiveGraphicsBelowGetTheLayerOthersKeepTheirs) {
    Engine::ManualTimeSource time;
    Engine::Clock::Install(&time);
    Engine::LogCapture log;
    {
        Engine::Scene scene;
        auto tree = Engine::MakeCanvas();
        auto& panel = tree->AddChild(Engine::MakeImage("Panel", {0, 0, 100, 100}, Engine::Color::White()));
        auto& label = panel.AddChild(Engine::MakeText("Label", {0, 0, 100, 40}, "text"));
        auto& hidden = panel.AddChild(Engine::MakeImage("Hidden", {0, 0, 10, 10}, Engine::Color::White()));
        // Two separate ways of being left out are covered: here the whole object is inactive,
        // while for Disabled the object stays active and its Image component is switched off.
        hidden.SetActive(false);
        auto& disabled =
            panel.AddChild(Engine::MakeImage("Disabled", {0, 0, 10, 10}, Engine::Color::White()));
        disabled.GetComponent<Engine::Image>()->SetEnabled(false);
        // A sibling of Panel, not a child, so it shows that the layer goes down the tree and not
        // sideways.
        auto& outside = tree->AddChild(Engine::MakeImage("Outside", {0, 0, 10, 10}, Engine::Color::White()));
        panel.AddComponent<SortingLayerSetter>("Popups");
        auto& unknown = tree->AddChild(Engine::MakeImage("Unknown", {0, 0, 10, 10}, Engine::Color::White()));
        unknown.AddComponent<SortingLayerSetter>("Nowhere");
        scene.Add(std::move(tree));
        scene.Frame();

        const int popups = *Maivor::Common::SortingLayerIndex("Popups");
        // Untouched graphics are on layer 0, so the checks below could not tell a changed layer
        // from an unchanged one if Popups were 0 as well.
        EXPECT_GT(popups, 0);
        EXPECT_EQ(panel.GetComponent<Engine::Image>()->Layer(), popups);
        EXPECT_EQ(label.GetComponent<Engine::Text>()->Layer(), popups);
        EXPECT_EQ(hidden.GetComponent<Engine::Image>()->Layer(), 0);
        EXPECT_EQ(disabled.GetComponent<Engine::Image>()->Layer(), 0);
        EXPECT_EQ(outside.GetComponent<Engine::Image>()->Layer(), 0);
        EXPECT_EQ(unknown.GetComponent<Engine::Image>()->Layer(), 0);
    }
    // The whole list is compared, so it also proves that the known layer logged no error.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Unknown sorting layer: Nowhere"}));
    // The installed time source is a local of this test and must be taken out before it goes.
    Engine::Clock::Install(nullptr);
}

}  // namespace
}  // namespace AppTest
