#include "ui/effects/removal_animation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/sdl/particle_emitter.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/widgets.h"
#include "tests/support/ui_fixture.h"

namespace {

using namespace Maivor::UI;

class RemovalAnimationTest : public UiTesting::UiFixture {};

float Distance(Engine::Vector2 a, Engine::Vector2 b) {
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

// Every removal bursts its pieces out of the cell's centre after its delay, as particles of one emitter
// (two squares a piece for the star kinds), and they slow down near the cell's edge and are gone by the
// end of the animation.
TEST_F(RemovalAnimationTest, ThePiecesBurstFromTheCentreSlowDownAndEndWithTheAnimation) {
    constexpr float Side = 200;
    struct Case {
        const char* Name;
        int Pieces;
    };
    for (const Case c : {Case{"remove_tap", 8}, Case{"remove_catch", 8}, Case{"remove_pet", 16},
                         Case{"remove_feed", 8}, Case{"remove_shake", 8}, Case{"remove_sing", 16}}) {
        SCOPED_TRACE(c.Name);
        Engine::Object& cell = AddCanvas().AddChild(Engine::MakeRect("Cell", {100, 100, Side, Side}));
        auto animation = BuildRemovalAnimation(c.Name, Side);
        ASSERT_NE(animation, nullptr);
        Engine::Object& played = cell.AddChild(std::move(animation));
        Engine::Object* pieces = nullptr;
        for (std::size_t i = 0; i < played.ChildCount(); ++i)
            if (played.Child(i).Name() == RemovalPiecesName) pieces = &played.Child(i);
        ASSERT_NE(pieces, nullptr);
        const auto& emitter = *pieces->GetComponent<Engine::ParticleEmitter>();
        EXPECT_TRUE(emitter.Empty());

        Run(0.45f);  // past the longest delay
        ASSERT_EQ(emitter.Count(), static_cast<std::size_t>(c.Pieces));
        const Engine::Vector2 centre{Side / 2, Side / 2};
        for (const Engine::Particle& piece : emitter.Particles()) {
            EXPECT_GT(Distance(piece.Position, centre), 0);
            EXPECT_LT(Distance(piece.Position, centre), Side * 0.76f);
        }
        const float speed = Distance(emitter.Particles()[0].Velocity, {});
        Run(0.3f);
        ASSERT_FALSE(emitter.Empty());
        EXPECT_LT(Distance(emitter.Particles()[0].Velocity, {}), speed);
        Run(0.6f);  // 1.35 s: the animation (1.2 s) is over
        EXPECT_TRUE(emitter.Empty());
        played.Destroy();
        Frame();
    }
    EXPECT_EQ(BuildRemovalAnimation("remove_unknown", Side), nullptr);
}

}  // namespace
