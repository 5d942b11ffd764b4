// The picture cache stays within its byte limit by releasing the least recently drawn pictures, never
// one the current frame has drawn.
#include "engine/sdl/sprite_cache.h"

#include "sdl_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

class SpriteCacheTest : public SdlFixture {
  protected:
    const std::string star = std::string(MAIVOR_SOURCE_DIR) + "/app/gallery_art/star.svg";
    const Texture* Draw(int pixels) { return display->Sprites().Get(star, pixels, pixels); }
};

TEST_F(SpriteCacheTest, TheLeastRecentlyDrawnPicturesGoFirstAndThisFramesNever) {
    SpriteCache& cache = display->Sprites();
    // The bytes each size takes, as rasterised (the picture keeps its own aspect).
    auto bytesOf = [&](int pixels) -> std::size_t {
        const Texture* texture = Draw(pixels);
        EXPECT_TRUE(texture);
        return texture ? static_cast<std::size_t>(texture->Width()) * texture->Height() * 4 : 0;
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

}  // namespace
}  // namespace EngineSdlTest
