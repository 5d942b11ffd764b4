#include "ui/effects/crash_animation.h"

#include <gtest/gtest.h>

#include "engine/runtime/ref.h"
#include "engine/sdl/display.h"
#include "engine/sdl/particle_emitter.h"
#include "engine/sdl/widgets.h"
#include "tests/support/ui_fixture.h"
#include "ui/kit/theme.h"

namespace {

using namespace Maivor::UI;

class CrashAnimationTest : public UiTesting::UiFixture {};

// The crash cuts the captured frame into pieces of one emitter that together show the whole picture,
// keeps them over every window drawn after it, and removes itself after its lifetime.
TEST_F(CrashAnimationTest, ThePiecesShowTheWholeCapturedFrameStayInFrontAndEnd) {
    Engine::Object& canvas = AddCanvas();
    canvas.AddChild(Engine::MakeImage("Old Screen", {0, 0, 1080, 1920}, Engine::Color::Hex(0x3366cc)));
    Engine::Object& object = canvas.AddChild(BuildCrashAnimation(Theme{}));
    auto* crash = object.GetComponent<CrashAnimation>();
    Engine::ComponentRef<CrashAnimation> alive(crash);
    Frame();
    bool captured = false;
    crash->Play().Then([&captured] { captured = true; });
    for (int frame = 0; frame < 5 && !captured; ++frame) Frame();
    ASSERT_TRUE(captured);
    ASSERT_NE(crash->Picture(), nullptr);
    const Engine::ParticleEmitter& pieces = *crash->Pieces();
    EXPECT_EQ(pieces.GetTexture(), crash->Picture());
    ASSERT_EQ(pieces.Count(), static_cast<std::size_t>(CrashAnimation::Columns * CrashAnimation::Rows));
    float covered = 0;
    for (const Engine::Particle& piece : pieces.Particles())
        covered += piece.Source.Width * piece.Source.Height;
    const auto* display = Engine::Display::Current();
    EXPECT_NEAR(covered, static_cast<float>(display->PixelWidth() * display->PixelHeight()), 1.0f);

    // A window shown after the crash started (the next screen) is drawn under the pieces.
    canvas.AddChild(Engine::MakeImage("Next Screen", {0, 0, 1080, 1920}, Engine::Color::White()));
    Frame();
    EXPECT_EQ(object.SiblingIndex() + 1, canvas.ChildCount());

    Run(CrashAnimation::DefaultLifetime + 0.2f);
    EXPECT_FALSE(alive.Get());
}

// The captured picture is lost with the renderer's targets: the pieces would show what is left in it, so
// the effect ends at once and the next screen shows whole.
TEST_F(CrashAnimationTest, EndsWhenTheRendererLosesItsTargets) {
    Engine::Object& canvas = AddCanvas();
    canvas.AddChild(Engine::MakeImage("Old Screen", {0, 0, 1080, 1920}, Engine::Color::Hex(0x3366cc)));
    Engine::Object& object = canvas.AddChild(BuildCrashAnimation(Theme{}));
    auto* crash = object.GetComponent<CrashAnimation>();
    Engine::ComponentRef<CrashAnimation> alive(crash);
    Frame();
    bool captured = false;
    crash->Play().Then([&captured] { captured = true; });
    for (int frame = 0; frame < 5 && !captured; ++frame) Frame();
    ASSERT_TRUE(captured);
    const Engine::Color next = Engine::Color::White();
    canvas.AddChild(Engine::MakeImage("Next Screen", {0, 0, 1080, 1920}, next));
    Frame();
    ASSERT_NE(PixelAt({540, 960}), next) << "the pieces cover the middle at first";

    display->HandleRenderReset(false);
    Frame();
    EXPECT_FALSE(alive.Get());
    EXPECT_EQ(PixelAt({540, 960}), next);
}

}  // namespace
