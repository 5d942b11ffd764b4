// A render cache draws its subtree from a picture rendered once: the same pixels as the subtree drawn
// directly, rendered again only when its size changes or it is invalidated, faded as a whole, and taking
// presses itself in place of its subtree.
#include "engine/sdl/render_cache.h"

#include "engine/sdl/canvas.h"
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

class RenderCacheTest : public TestSupport::DisplayFixture {
  protected:
    // A cache at (200, 400) holding a grey ground, a blue square on it and a translucent red one half over
    // that, the red one cut by a mask to the blue square's right half.
    RenderCache& AddCachedSquares(Object& canvas) {
        Object& holder = canvas.AddChild(MakeRect("Cached", {200, 400, 600, 600}));
        auto& cache = holder.AddComponent<RenderCache>();
        RectTransform::Of(holder.AddChild(MakeImage("Ground", {0, 0, 10, 10}, Color::Hex(0x808080))))
            .Stretch();
        holder.AddChild(MakeImage("Blue", {0, 0, 400, 400}, Color::Hex(0x2040c0)));
        Object& mask = holder.AddChild(MakeRect("Mask", {200, 0, 400, 600}));
        mask.AddComponent<RectMask>();
        red = mask.AddChild(MakeImage("Red", {-100, 100, 400, 400}, Color::Hex(0xc02020, 128)))
                  .GetComponent<Image>();
        return cache;
    }
    Image* red = nullptr;
};

TEST_F(RenderCacheTest, DrawsTheSubtreeAsItIsDrawnDirectlyAndRendersItOnlyWhenAsked) {
    Object& canvas = AddCanvas();
    RenderCache& cache = AddCachedSquares(canvas);
    cache.SetEnabled(false);
    Frame();
    // Blue; red over blue; red over the ground; the ground; outside the cache.
    const Vector2 points[] = {{300, 500}, {500, 700}, {650, 850}, {900, 700}, {900, 1100}};
    Color direct[5];
    for (int i = 0; i < 5; ++i) direct[i] = PixelAt(points[i]);
    ASSERT_NE(direct[0], direct[1]) << "the red square covers part of the blue one";

    cache.SetEnabled(true);
    Frames(3);
    EXPECT_EQ(cache.RenderCount(), 1);
    EXPECT_EQ(cache.PictureWidth(), 300);  // 600 units at half size
    for (int i = 0; i < 5; ++i) EXPECT_EQ(PixelAt(points[i]), direct[i]) << "point " << i;

    // A change below the cache shows once it is invalidated; a new size renders a new picture.
    red->SetTint(Color::Hex(0x20c020));
    Frame();
    EXPECT_EQ(PixelAt(points[1]), direct[1]);
    cache.Invalidate();
    Frame();
    EXPECT_EQ(cache.RenderCount(), 2);
    EXPECT_EQ(PixelAt(points[1]), Color::Hex(0x20c020));
    RectTransform::Of(cache.GetObject()).SizeDelta = {800, 600};
    Frames(2);
    EXPECT_EQ(cache.RenderCount(), 3);
    EXPECT_EQ(cache.PictureWidth(), 400);

    // Disabled, it lets its picture go; enabled again, it renders a new one.
    cache.GetObject().SetActive(false);
    Frame();
    EXPECT_EQ(cache.PictureWidth(), 0);
    cache.GetObject().SetActive(true);
    Frame();
    EXPECT_EQ(cache.RenderCount(), 4);
    EXPECT_EQ(PixelAt(points[1]), Color::Hex(0x20c020));
}

// Screens shown one after another each have a background cache: the one shown takes the texture the
// hidden one let go, and with the same picture key the picture in it as well.
TEST_F(RenderCacheTest, ACacheShownAfterAnotherTakesItsTextureAndWithTheSameKeyItsPicture) {
    static const int background = 0;
    Object& canvas = AddCanvas();
    RenderCache& first = AddCachedSquares(canvas);
    first.SetPictureKey(&background);
    Frame();
    ASSERT_EQ(first.RenderCount(), 1);
    const Vector2 redOverBlue{500, 700};
    const Color drawn = PixelAt(redOverBlue);
    const SDL_Texture* texture = first.Picture()->Handle();

    struct Case {
        const char* Name;
        const void* Key;
        bool InvalidateBefore;
        int Renders;  // of the cache shown next
    };
    const Case cases[] = {
        {"same key", &background, false, 0},
        {"same key, but the picture was invalidated", &background, true, 1},
        {"no key", nullptr, false, 1},
    };
    RenderCache* shown = &first;
    for (const Case& c : cases) {
        if (c.InvalidateBefore) shown->Invalidate();
        shown->GetObject().SetActive(false);
        RenderCache& next = AddCachedSquares(canvas);
        next.SetPictureKey(c.Key);
        Frame();
        EXPECT_EQ(next.RenderCount(), c.Renders) << c.Name;
        ASSERT_TRUE(next.Picture()) << c.Name;
        EXPECT_EQ(next.Picture()->Handle(), texture) << c.Name << ": the same texture, not a new one";
        EXPECT_EQ(PixelAt(redOverBlue), drawn) << c.Name;
        shown = &next;
    }
}

TEST_F(RenderCacheTest, FadesAsAWholeAndTakesThePressesOfItsSubtree) {
    Object& canvas = AddCanvas();
    canvas.AddChild(MakeImage("Under", {0, 0, 1080, 1920}, Color::Hex(0x000000)));
    Object& holder = canvas.AddChild(MakeRect("Cached", {0, 0, 1080, 1920}));
    auto& cache = holder.AddComponent<RenderCache>();
    auto& group = holder.AddComponent<CanvasGroup>();
    Object& fill = holder.AddChild(MakeImage("Fill", {0, 0, 1080, 1920}, Color::Hex(0xffffff)));
    Frame();
    EXPECT_EQ(PixelAt({540, 960}), Color::Hex(0xffffff));
    group.SetAlpha(0.5f);
    Frame();
    const Color faded = PixelAt({540, 960});
    EXPECT_NEAR(faded.R, 128, 2);
    EXPECT_EQ(faded.R, faded.B);

    Canvas& drawn = *canvas.GetComponent<Canvas>();
    EXPECT_EQ(drawn.Raycast({540, 960}), &cache);
    cache.SetRaycastTarget(false);
    EXPECT_NE(drawn.Raycast({540, 960}), fill.GetComponent<Image>()) << "the cached fill takes no presses";
}

}  // namespace
}  // namespace EngineSdlTest
