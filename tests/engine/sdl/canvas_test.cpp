// Canvas scaling, rect placement, drawing order and opacity, and frame capture, read back as pixels.
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/layout.h"
#include "engine/sdl/triangles.h"
#include "sdl_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

TEST(CanvasScaling, FitsTheReferenceResolutionIntoAnyWindowLetterboxed) {
    Canvas canvas;
    struct Case {
        int width, height;
        float scale;
        Vector2 offset;
    };
    const Case cases[] = {
        {1080, 1920, 1, {0, 0}},         {540, 960, 0.5f, {0, 0}},
        {1080, 1080, 0.5625f, {236, 0}},  // wide window: bars left and right
        {1080, 2400, 1, {0, 240}},        // tall phone: bars above and below
        {2160, 3840, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_FLOAT_EQ(canvas.ScaleFor(c.width, c.height), c.scale);
        EXPECT_EQ(canvas.OffsetFor(c.width, c.height), c.offset);
    }
}

TEST(RectPlacement, AnchorsPivotSizeAndScale) {
    const Placement parent{{100, 200, 400, 300}, {1, 1}};
    RectTransform rect;
    rect.SetRect(10, 20, 50, 60);
    EXPECT_EQ(rect.Place(parent).Area, (Rect{110, 220, 50, 60}));
    rect.Stretch(10, 20, 30, 40);
    EXPECT_EQ(rect.Place(parent).Area, (Rect{110, 220, 360, 240}));
    rect.Center(100, 50, 10, 0);
    EXPECT_EQ(rect.Place(parent).Area, (Rect{260, 325, 100, 50}));
    rect.Scale = {2, 1};  // around the pivot
    EXPECT_EQ(rect.Place(parent).Area, (Rect{210, 325, 200, 50}));
    // The parent's scale applies to the offsets and sizes of its children.
    RectTransform child;
    child.SetRect(10, 10, 20, 20);
    EXPECT_EQ(child.Place(rect.Place(parent)).Area, (Rect{230, 335, 40, 20}));
}

class CanvasDrawTest : public SdlFixture {};

TEST_F(CanvasDrawTest, DrawsInLayerThenTreeOrderWithGroupOpacity) {
    Object& canvas = AddCanvas();
    canvas.AddChild(MakeImage("Red", {0, 0, 400, 400}, Color::Hex(0xff0000)));
    canvas.AddChild(MakeImage("Blue", {200, 0, 400, 400}, Color::Hex(0x0000ff)));
    Object& green = canvas.AddChild(MakeImage("Green", {0, 600, 400, 400}, Color::Hex(0x00ff00)));
    green.GetComponent<Image>()->SetLayer(1);
    canvas.AddChild(MakeImage("White over green", {0, 600, 400, 400}, Color::White()));
    Object& faded = canvas.AddChild(MakeRect("Faded", {600, 600, 400, 400}));
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Object& inner = faded.AddChild(MakeRect("Inner", {0, 0, 400, 400}));
    inner.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    inner.AddChild(MakeImage("White", {0, 0, 400, 400}, Color::White()));
    Frame();

    EXPECT_EQ(PixelAt({100, 100}), Color::Hex(0xff0000));
    EXPECT_EQ(PixelAt({300, 100}), Color::Hex(0x0000ff));  // later sibling in front
    EXPECT_EQ(PixelAt({100, 700}), Color::Hex(0x00ff00));  // higher layer over a later sibling
    const Color quarter = PixelAt({800, 800});             // 0.5 × 0.5 white over black
    EXPECT_NEAR(quarter.R, 64, 2);
    EXPECT_NEAR(quarter.G, 64, 2);
    EXPECT_EQ(PixelAt({1000, 1500}), Color::Black());

    canvas.Child(0).MoveToFront();
    Frame();
    EXPECT_EQ(PixelAt({300, 100}), Color::Hex(0xff0000));
}

TEST_F(CanvasDrawTest, ACapturedFrameDrawnAsATextureShowsTheOldPicture) {
    Object& canvas = AddCanvas();
    Object& page = canvas.AddChild(MakeImage("Old Page", {0, 0, 1080, 1920}, Color::Hex(0xc03020)));
    page.AddChild(MakeImage("Mark", {100, 100, 200, 200}, Color::Hex(0x20c040)));
    Frame();
    auto picture = display->CreateFrameTexture();
    ASSERT_TRUE(display->CaptureFrame(*picture));

    // The new page replaces the old one; the picture of the old one is shown over its left half as two
    // textured triangles, and as an image on the right.
    page.SetActive(false);
    canvas.AddChild(MakeImage("New Page", {0, 0, 1080, 1920}, Color::Hex(0x2040c0)));
    Object& flip = canvas.AddChild(MakeRect("Flip", {0, 0, 540, 1920}));
    auto& triangles = flip.AddComponent<Triangles>();
    triangles.SetTexture(picture.get());
    triangles.AddQuad({{0, 0}, {0, 0}}, {{540, 0}, {0.5f, 0}}, {{540, 1920}, {0.5f, 1}}, {{0, 1920}, {0, 1}});
    canvas.AddChild(MakeImage("Shown", {540, 0, 540, 960}, Color::White()))
        .GetComponent<Image>()
        ->SetTexture(picture.get());
    Frame();

    EXPECT_EQ(PixelAt({200, 200}), Color::Hex(0x20c040));        // the mark, from the picture
    EXPECT_EQ(PixelAt({400, 1000}), Color::Hex(0xc03020));       // the old page, from the picture
    EXPECT_EQ(PixelAt({800, 1500}), Color::Hex(0x2040c0));       // the new page
    EXPECT_EQ(PixelAt({540 + 100, 100}), Color::Hex(0x20c040));  // the picture at half size
}

TEST_F(CanvasDrawTest, PicturesAreRasterisedOncePerSizeWithTheirCharacterColour) {
    const std::string art = std::string(MAIVOR_SOURCE_DIR) + "/app/gallery_art/star.svg";
    const Sprite star{art};
    Object& canvas = AddCanvas();
    Object& a = canvas.AddChild(MakeImage("A", {0, 0, 400, 400}, Color::White(), &star));
    a.GetComponent<Image>()->Material().CharacterColor = Color::Hex(0x00ff00);
    canvas.AddChild(MakeImage("B", {400, 0, 400, 400}, Color::White(), &star));
    Frames(3);
    EXPECT_EQ(display->Sprites().Count(), 2u);            // one per colour, not per frame
    EXPECT_EQ(PixelAt({200, 80}), Color::Hex(0x00ff00));  // the star's point, recoloured
    EXPECT_EQ(PixelAt({600, 80}), Color::Hex(0xff00ff));  // the key colour itself
    a.GetComponent<Image>()->SetGrayscaleFraction(1);
    Frame();
    const Color gray = PixelAt({200, 80});
    EXPECT_EQ(gray.R, gray.G);
    EXPECT_EQ(gray.G, gray.B);
}

TEST_F(CanvasDrawTest, LayoutsPlaceChildren) {
    Object& canvas = AddCanvas();
    Object& grid = canvas.AddChild(MakeRect("Grid", {100, 100, 10, 10}));
    auto& layout = grid.AddComponent<GridLayout>();
    layout.CellSize = {100, 50};
    layout.Spacing = {10, 20};
    layout.ColumnCount = 3;
    layout.FitContent = true;
    for (int i = 0; i < 7; ++i) grid.AddChild(MakeImage("Cell", {0, 0, 1, 1}, Color::White()));
    grid.Child(1).SetActive(false);  // hidden cells take no place
    Object& row = canvas.AddChild(MakeRect("Row", {0, 800, 1000, 60}));
    row.AddComponent<HorizontalLayout>().Spacing = 10;
    Object& shortLabel = row.AddChild(MakeText("Short", {0, 0, 1, 1}, "a"));
    shortLabel.AddComponent<LayoutElement>().MinWidth = 120;
    Object& longLabel = row.AddChild(MakeText("Long", {0, 0, 1, 1}, "a much longer label"));
    longLabel.AddComponent<LayoutElement>().MinWidth = 120;
    Frame();

    EXPECT_EQ(grid.Child(0).GetComponent<RectTransform>()->WorldRect(), (Rect{100, 100, 100, 50}));
    EXPECT_EQ(grid.Child(2).GetComponent<RectTransform>()->WorldRect(), (Rect{210, 100, 100, 50}));
    EXPECT_EQ(grid.Child(4).GetComponent<RectTransform>()->WorldRect(), (Rect{100, 170, 100, 50}));
    EXPECT_EQ(grid.Child(6).GetComponent<RectTransform>()->WorldRect(), (Rect{320, 170, 100, 50}));
    EXPECT_EQ(grid.GetComponent<RectTransform>()->SizeDelta, (Vector2{320, 120}));

    const float preferred = longLabel.GetComponent<Text>()->PreferredWidth();
    EXPECT_GT(preferred, 200);
    EXPECT_EQ(shortLabel.GetComponent<RectTransform>()->WorldRect(), (Rect{0, 800, 120, 60}));
    EXPECT_EQ(longLabel.GetComponent<RectTransform>()->WorldRect(), (Rect{130, 800, preferred, 60}));
}

}  // namespace
}  // namespace EngineSdlTest
