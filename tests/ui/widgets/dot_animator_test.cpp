/*
 * Drives a dot animator on a plain text through six half-second steps and compares the text
 * recorded after each with the expected cycle.
 */
#include "ui/widgets/dot_animator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/sdl/text.h"
#include "tests/support/ui_fixture.h"
#include "ui/kit/theme.h"

namespace {

using namespace Maivor::UI;

class DotAnimatorTest : public UiTesting::UiFixture {};

TEST_F(DotAnimatorTest, DotsRunUpToTheMaximumAndStartOver) {
    UseLanguages({{{"waiting", "Waiting", "Ждём"}}});
    auto object = Engine::MakeText("Dots", {0, 0, 400, 80}, "");
    auto& text = *object->GetComponent<Engine::Text>();
    object->AddComponent<DotAnimator>(&text, "waiting", 0.5f, 3);
    scene->Add(std::move(object));
    EXPECT_EQ(text.Content(), "Waiting");
    std::vector<std::string> shown;
    // Each Run is 15 frames of 1/30 s, one dot interval. Six samples reach past the maximum of
    // three, so the dot counts 0, 1, 2, 3, 0, 1 show the wrap too.
    for (int step = 0; step < 6; ++step) {
        Run(0.5f);
        shown.push_back(text.Content());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Waiting", "Waiting.", "Waiting..", "Waiting...", "Waiting",
                                               "Waiting."}));
}

}  // namespace
