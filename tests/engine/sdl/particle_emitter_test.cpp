// Particle emitter: pieces move by the frame time, bursts are reproducible from the emitter's own seed,
// and pieces cut from a captured frame show their part of it.
#include "engine/sdl/particle_emitter.h"

#include <cmath>

#include "engine/runtime/random.h"
#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

// Emits pieces by hand, as bursts and as a grid cut from a texture, then checks the emitter's list
// or the pixels drawn. AddEmitter puts an emitter on a rectangle covering a new canvas. Pieces age
// and move when the fixture runs frames, so a test that runs none sees them just as they were
// emitted.
class ParticleEmitterTest : public TestSupport::DisplayFixture {
  protected:
    ParticleEmitter& AddEmitter() {
        Object& canvas = AddCanvas();
        return canvas.AddChild(MakeRect("Pieces", {0, 0, 1080, 1920})).AddComponent<ParticleEmitter>();
    }
};

TEST_F(ParticleEmitterTest, PiecesMoveTurnAndEndByTheFrameTime) {
    ParticleEmitter& emitter = AddEmitter();
    emitter.Gravity = {0, 900};
    Particle piece;
    piece.Position = {100, 100};
    piece.Velocity = {300, 0};
    piece.AngularVelocity = 90;
    piece.Lifetime = 0.5f;
    ASSERT_TRUE(emitter.Emit(piece));
    // A frame is 1/30 s. In 0.1 s the piece goes 300 * 0.1 = 30 units right, gains 900 * 0.1 = 90
    // of downward speed and turns 90 * 0.1 = 9 degrees. The distance fallen depends on whether
    // speed or position is stepped first (6 or 3 units), so only its direction is checked.
    Frames(3);  // 0.1 s
    ASSERT_EQ(emitter.Count(), 1u);
    const Particle& moved = emitter.Particles()[0];
    EXPECT_NEAR(moved.Position.X, 130, 0.01);
    EXPECT_GT(moved.Position.Y, 100) << "gravity pulls down";
    EXPECT_NEAR(moved.Velocity.Y, 90, 0.01);
    EXPECT_NEAR(moved.Rotation, 9, 0.01);
    Clock::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(emitter.Count(), 1u) << "game time stopped: the pieces wait";
    Clock::SetTimeScale(1);
    // With the 3 frames before the stop this makes 15 frames, 0.5 s, exactly the lifetime. The 30
    // stopped frames add nothing.
    Frames(12);
    EXPECT_TRUE(emitter.Empty()) << "ended at its lifetime";
}

TEST_F(ParticleEmitterTest, BurstsAreReproducibleBoundedAndLeaveTheGlobalGeneratorAlone) {
    ParticleEmitter& first = AddEmitter();
    ParticleEmitter& second = first.GetObject().AddComponent<ParticleEmitter>();
    first.SetSeed(7);
    second.SetSeed(7);
    ParticleBurst burst;
    burst.Count = 20;
    burst.Origin = {500, 500};
    // Counts draws from the global generator, which must not change while both emitters draw from
    // their own seeds.
    const std::uint64_t draws = Random::DrawCount();
    EXPECT_EQ(first.Burst(burst), 20);
    EXPECT_EQ(second.Burst(burst), 20);
    EXPECT_EQ(Random::DrawCount(), draws);
    for (std::size_t i = 0; i < 20; ++i) {
        const Particle& a = first.Particles()[i];
        EXPECT_EQ(a.Velocity, second.Particles()[i].Velocity);
        const float speed = std::hypot(a.Velocity.X, a.Velocity.Y);
        EXPECT_GE(speed, burst.MinSpeed - 0.01f);
        EXPECT_LE(speed, burst.MaxSpeed + 0.01f);
        EXPECT_GE(a.Lifetime, burst.MinLifetime);
        EXPECT_LE(a.Lifetime, burst.MaxLifetime);
    }
    first.SetCapacity(25);
    // 20 pieces are alive and 25 may be, so 5 of the 20 asked for fit. Lowering the capacity to 10
    // then cuts the living pieces too.
    EXPECT_EQ(first.Burst(burst), 5) << "no more than the capacity";
    first.SetCapacity(10);
    EXPECT_EQ(first.Count(), 10u);
}

TEST_F(ParticleEmitterTest, PiecesCutFromACapturedFrameShowTheirPartOfIt) {
    Object& canvas = AddCanvas();
    Object& picture = canvas.AddChild(MakeRect("Picture", {0, 0, 1080, 1920}));
    picture.AddChild(MakeImage("Left", {0, 0, 540, 1920}, Color::Hex(0xff0000)));
    picture.AddChild(MakeImage("Right", {540, 0, 540, 1920}, Color::Hex(0x0000ff)));
    Frame();
    std::unique_ptr<Texture> capture = display->CreateFrameTexture();
    ASSERT_TRUE(display->CaptureFrame(*capture));
    // With the picture hidden, the colours read below can come only from the pieces.
    picture.SetActive(false);

    auto& emitter = canvas.AddChild(MakeRect("Pieces", {0, 0, 1080, 1920})).AddComponent<ParticleEmitter>();
    // The emitter gets a bare pointer, so the capture has to stay alive for as long as frames draw
    // from it.
    emitter.SetTexture(capture.get());
    ParticleBurst still;
    still.MinSpeed = still.MaxSpeed = 0;
    still.MinAngularVelocity = still.MaxAngularVelocity = 0;
    still.MinLifetime = still.MaxLifetime = 10;
    still.EndColor = Color::White();
    // The target is in canvas units and the source in texture pixels. Two columns and one row give
    // pieces of 540 by 1920 units, each cut from 270 by 960 pixels.
    EXPECT_EQ(emitter.EmitGrid({0, 0, 1080, 1920}, {0, 0, 540, 960}, 2, 1, still), 2);
    Frame();
    EXPECT_EQ(PixelAt({200, 900}), Color::Hex(0xff0000));
    EXPECT_EQ(PixelAt({900, 900}), Color::Hex(0x0000ff));

    // Turned half a turn, the left piece shows its picture upside down in place: still red.
    emitter.Clear();
    emitter.EmitGrid({0, 0, 1080, 1920}, {0, 0, 540, 960}, 2, 1, still);
    // A copy, taken before Clear empties the list it comes from. It keeps its red part of the
    // texture and only takes the other piece's place.
    Particle swapped = emitter.Particles()[0];
    swapped.Position = emitter.Particles()[1].Position;  // the left part drawn on the right
    emitter.Clear();
    emitter.Emit(swapped);
    Frame();
    EXPECT_EQ(PixelAt({900, 900}), Color::Hex(0xff0000));
    EXPECT_EQ(PixelAt({200, 900}), Color::Black()) << "nothing left there";
}

}  // namespace
}  // namespace EngineSdlTest
