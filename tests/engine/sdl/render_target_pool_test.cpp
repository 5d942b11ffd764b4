// Spare render targets: handed to the next user of the same size as if new, a picture only to a user of
// the same picture key, and never more than the limit kept.
#include "engine/sdl/render_target_pool.h"

#include <SDL.h>

#include <array>

#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

class RenderTargetPoolTest : public TestSupport::DisplayFixture {
  protected:
    RenderTargetPool& Pool() { return display->RenderTargets(); }
    static const int PictureKey;
    static const int OtherKey;
};
const int RenderTargetPoolTest::PictureKey = 1;
const int RenderTargetPoolTest::OtherKey = 2;

TEST_F(RenderTargetPoolTest, ASpareGoesToTheNextUserOfItsSizeSetUpAsNew) {
    std::unique_ptr<Texture> target = Pool().Take(64, 32);
    ASSERT_TRUE(target && *target);
    SDL_Texture* handle = target->Handle();
    // Its last user drew it copied and tinted.
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(handle, 10, 20, 30);
    SDL_SetTextureAlphaMod(handle, 40);
    Pool().Give(std::move(target));
    EXPECT_EQ(Pool().SpareCount(), 1u);

    const std::unique_ptr<Texture> otherSize = Pool().Take(32, 64);
    EXPECT_NE(otherSize->Handle(), handle);
    EXPECT_EQ(Pool().SpareCount(), 1u);
    const std::unique_ptr<Texture> again = Pool().Take(64, 32);
    EXPECT_EQ(again->Handle(), handle);
    EXPECT_EQ(Pool().SpareCount(), 0u);
    SDL_BlendMode mode{};
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetTextureBlendMode(handle, &mode);
    SDL_GetTextureColorMod(handle, &r, &g, &b);
    SDL_GetTextureAlphaMod(handle, &a);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
    EXPECT_EQ((std::array<int, 4>{r, g, b, a}), (std::array<int, 4>{255, 255, 255, 255}));
}

TEST_F(RenderTargetPoolTest, APictureGoesOnlyToItsKeyAndTheLimitKeepsTheNewest) {
    std::unique_ptr<Texture> pictured = Pool().Take(64, 64);
    std::unique_ptr<Texture> plain = Pool().Take(64, 64);
    SDL_Texture* picturedHandle = pictured->Handle();
    SDL_Texture* plainHandle = plain->Handle();
    Pool().Give(std::move(pictured), &PictureKey);
    Pool().Give(std::move(plain));

    EXPECT_EQ(Pool().TakePicture(64, 64, &OtherKey), nullptr);
    EXPECT_EQ(Pool().TakePicture(32, 32, &PictureKey), nullptr) << "another size";
    // A plain user takes the spare without a picture first, so the picture stays for its key.
    std::unique_ptr<Texture> taken = Pool().Take(64, 64);
    EXPECT_EQ(taken->Handle(), plainHandle);
    std::unique_ptr<Texture> picture = Pool().TakePicture(64, 64, &PictureKey);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Handle(), picturedHandle);

    // A newer picture of the same key replaces the older one.
    Pool().Give(std::move(picture), &PictureKey);
    std::unique_ptr<Texture> newer = Texture::CreateTarget(display->Renderer(), 64, 64);
    SDL_Texture* newerHandle = newer->Handle();
    Pool().Give(std::move(newer), &PictureKey);
    EXPECT_EQ(Pool().SpareCount(), 1u);
    std::unique_ptr<Texture> kept = Pool().TakePicture(64, 64, &PictureKey);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Handle(), newerHandle);

    // Past the limit, the spare kept longest goes.
    Pool().Give(std::move(kept), &PictureKey);
    Pool().Give(std::move(taken));
    for (std::size_t i = 1; i < RenderTargetPool::SpareLimit; ++i)
        Pool().Give(Texture::CreateTarget(display->Renderer(), 16, 16));
    EXPECT_EQ(Pool().SpareCount(), RenderTargetPool::SpareLimit);
    EXPECT_EQ(Pool().TakePicture(64, 64, &PictureKey), nullptr);

    // Targets lost with the renderer are not handed out again.
    display->HandleRenderReset(false);
    EXPECT_EQ(Pool().SpareCount(), 0u);
}

}  // namespace
}  // namespace EngineSdlTest
