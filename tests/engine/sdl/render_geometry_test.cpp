// Untextured triangles on the software renderer (the removal pieces, flat shapes of the page flip) are
// drawn in their vertex colours, turned and translucent, and a warm frame of them makes no allocation in
// SDL: drawn as SDL fills them by itself, every triangle cost a temporary surface, every frame.
#include "engine/sdl/render_geometry.h"

#include <cmath>
#include <functional>

#include "engine/sdl/particle_emitter.h"
#include "engine/sdl/sdl_allocation_count.h"
#include "engine/sdl/triangles.h"
#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

class RenderGeometryTest : public TestSupport::DisplayFixture {};

TEST_F(RenderGeometryTest, UntexturedTrianglesShowTheirColoursAndAWarmFrameAllocatesNothingInSdl) {
    const Color red = Color::Hex(0xe02020);
    struct Case {
        const char* Name;
        std::function<void(Object& canvas)> Build;
    };
    const Case cases[] = {
        {"turned translucent pieces",
         [&](Object& canvas) {
             auto& emitter =
                 canvas.AddChild(MakeRect("Pieces", {0, 0, 1080, 1920})).AddComponent<ParticleEmitter>();
             for (int i = 0; i < 24; ++i) {
                 Particle piece;
                 piece.Position = {540, 960};
                 piece.Size = {200, 200};
                 piece.Rotation = static_cast<float>(i) * 15;  // upright and upside down among them
                 piece.Lifetime = 100;
                 piece.StartColor = piece.EndColor = Color{red.R, red.G, red.B, 128};
                 ASSERT_TRUE(emitter.Emit(piece));
             }
         }},
        {"a turned translucent quad",
         [&](Object& canvas) {
             auto& shape = canvas.AddChild(MakeRect("Shape", {0, 0, 1080, 1920})).AddComponent<Triangles>();
             const Color tint{red.R, red.G, red.B, 200};
             shape.AddQuad({{540, 760}, {0, 0}, tint}, {{740, 960}, {1, 0}, tint},
                           {{540, 1160}, {1, 1}, tint}, {{340, 960}, {0, 1}, tint});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(540, 960);
        c.Build(AddCanvas());
        Frames(30);
        Engine::SdlAllocationCount count;
        Frame();
        EXPECT_EQ(count.Count(), 0) << "a warm frame";
        const Color middle = PixelAt({540, 960});
        EXPECT_GT(middle.R, 150) << "red over the background";
        EXPECT_LT(middle.G, 80);
        const Color outside = PixelAt({100, 100});
        EXPECT_LT(outside.R, 80) << "nothing drawn far from the shape";
    }
}

}  // namespace
}  // namespace EngineSdlTest
