// The picture cache stays within its byte limit by releasing the least recently drawn pictures, never
// one the current frame has drawn.
#include "engine/sdl/sprite_cache.h"

#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/sdl_allocation_count.h"

#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

class SpriteCacheTest : public TestSupport::DisplayFixture {
  protected:
    const std::string star = std::string(MAIVOR_SOURCE_DIR) + "/tests/engine/sdl/data/star.svg";
    const Texture* Draw(int pixels) { return display->Sprites().Get(star, pixels, pixels); }
};

TEST_F(SpriteCacheTest, TheLeastRecentlyDrawnPicturesGoFirstAndThisFramesNever) {
    SpriteCache& cache = display->Sprites();
    // The bytes each size takes as the cache counts them (the picture, and where drawn copies are made
    // the pixels they are made from and its opaque middle), measured alone before the limit is tried.
    std::size_t sizes[101] = {};
    for (int pixels : {100, 60, 40, 50}) {
        cache.BeginFrame();
        const std::size_t before = cache.Bytes();
        EXPECT_TRUE(Draw(pixels));
        sizes[pixels] = cache.Bytes() - before;
        EXPECT_GE(sizes[pixels], static_cast<std::size_t>(pixels * pixels) * 4 / 2);
    }
    cache.BeginFrame();
    cache.SetByteLimit(0);
    cache.SetByteLimit(SpriteCache::DefaultByteLimit);
    ASSERT_EQ(cache.Bytes(), 0u);
    auto bytesOf = [&](int pixels) -> std::size_t {
        EXPECT_TRUE(Draw(pixels));
        return sizes[pixels];
    };
    cache.BeginFrame();
    const std::size_t big = bytesOf(100), middle = bytesOf(60);
    ASSERT_GT(big, middle);
    cache.SetByteLimit(big + middle);
    const std::size_t small = bytesOf(40);
    EXPECT_EQ(cache.Count(), 3u) << "all drawn this frame: over the limit for now";
    EXPECT_EQ(cache.Bytes(), big + middle + small);

    cache.BeginFrame();
    Draw(40);
    const std::size_t fourth = bytesOf(50);  // needs room: the 100-pixel one was drawn least recently
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_EQ(cache.Bytes(), middle + small + fourth);
    cache.SetByteLimit(0);
    EXPECT_EQ(cache.Count(), 2u) << "only the 60-pixel one was not drawn this frame";

    cache.BeginFrame();
    cache.SetByteLimit(0);
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
    cache.SetByteLimit(SpriteCache::DefaultByteLimit);
}

// A long session must not grow with every new size and colour drawn: the display gives its caches a few
// frames' worth of pixels, not a fixed budget far above what a screen draws.
TEST_F(SpriteCacheTest, TheDisplaysCachesHoldAFewFramesWorthOfPixels) {
    const std::size_t frameBytes =
        static_cast<std::size_t>(display->PixelWidth()) * display->PixelHeight() * 4;
    EXPECT_EQ(display->Sprites().ByteLimit(), Display::SpriteCacheFrames * frameBytes);
    EXPECT_EQ(display->Fonts().ByteLimit(), Display::GlyphCacheFrames * frameBytes);
    EXPECT_LT(display->Sprites().ByteLimit(), SpriteCache::DefaultByteLimit);
    EXPECT_LT(display->Fonts().ByteLimit(), FontLibrary::DefaultByteLimit);
}

TEST_F(SpriteCacheTest, AnImageWhosePictureWasReleasedIsDrawnAgainTheSame) {
    const Sprite sprite{star};
    Object& canvas = AddCanvas();
    canvas.AddChild(MakeImage("Star", {0, 0, 400, 400}, Color::White(), &sprite));
    Frame();
    const Color before = PixelAt({200, 80});
    display->Sprites().BeginFrame();
    display->Sprites().SetByteLimit(0);
    ASSERT_EQ(display->Sprites().Count(), 0u);
    display->Sprites().SetByteLimit(SpriteCache::DefaultByteLimit);
    Frame();
    EXPECT_EQ(display->Sprites().Count(), 1u);
    EXPECT_EQ(PixelAt({200, 80}), before);
}

// A picture drawn stretched and tinted (a breathing character) is drawn from a copy made at that size and
// in that tint, once: it shows the tint the renderer would multiply in, and later frames make no copies.
TEST_F(SpriteCacheTest, AStretchedTintedPictureIsCopiedOncePerSizeAndShowsItsTint) {
    const Sprite sprite{star};
    Object& canvas = AddCanvas();
    Object& star = canvas.AddChild(MakeImage("Star", {100, 100, 400, 400}, Color::Hex(0x80ff40), &sprite));
    RectTransform::Of(star).Scale = {1.1f, 1.2f};
    Frames(3);
    SpriteCache& cache = display->Sprites();
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.DrawnCount(), cache.MakesDrawnCopies() ? 1u : 0u);
    // A point of the star's body (the key colour #ff00ff) multiplied by the tint; scaled about the top left.
    EXPECT_EQ(PixelAt({100 + 160 * 1.1f, 100 + 180 * 1.2f}), Color::Hex(0x800040));
    const std::size_t bytes = cache.Bytes();
    Frames(3);
    EXPECT_EQ(cache.Bytes(), bytes);
}

// A picture shrinking away changes its size every frame: a copy for each would push pictures that are drawn
// again out of the cache. It is drawn stretched and tinted through one scratch picture until a size holds
// for a second frame, and once the scratch fits, those frames allocate nothing in SDL (SDL's own stretched
// blend makes a surface for every draw).
TEST_F(SpriteCacheTest, APictureWhoseSizeChangesEveryFrameMakesNoCopiesUntilASizeHolds) {
    SpriteCache& cache = display->Sprites();
    if (!cache.MakesDrawnCopies()) GTEST_SKIP() << "this renderer makes no copies";
    const Sprite sprite{star};
    Object& canvas = AddCanvas();
    Object& star = canvas.AddChild(MakeImage("Star", {100, 100, 400, 400}, Color::Hex(0x80ff40), &sprite));
    float scale = 1;
    for (int frame = 0; frame < 10; ++frame) {
        scale = 1 - 0.05f * static_cast<float>(frame);
        RectTransform::Of(star).Scale = {scale, scale};
        Engine::SdlAllocationCount count;
        Frame();
        EXPECT_EQ(cache.DrawnCount(), 0u) << "frame " << frame;
        if (frame >= 2) {
            EXPECT_EQ(count.Count(), 0) << "frame " << frame << ": the scratch fits";
        }
    }
    // The star's body (the key colour #ff00ff) multiplied by the tint, as a copy would show it.
    const Color body = PixelAt({100 + 160 * scale, 100 + 180 * scale});
    EXPECT_NEAR(body.R, 0x80, 1);
    EXPECT_NEAR(body.G, 0x00, 1);
    EXPECT_NEAR(body.B, 0x40, 1);
    Frame();
    EXPECT_EQ(cache.DrawnCount(), 1u) << "the size held";
    EXPECT_EQ(PixelAt({100 + 160 * scale, 100 + 180 * scale}), Color::Hex(0x800040));
}

}  // namespace
}  // namespace EngineSdlTest
