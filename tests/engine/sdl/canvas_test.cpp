// Canvas scaling, rect placement, drawing order and opacity, and frame capture, read back as pixels.
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/layout.h"
#include "engine/sdl/triangles.h"
#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

class CanvasDrawTest : public TestSupport::DisplayFixture {};

TEST(CanvasScaling, EachModeMapsTheReferenceResolutionOntoAnyWindow) {
    struct Case {
        CanvasScaleMode mode;
        float match;
        int width, height;
        float scale;
        Vector2 offset;
        Vector2 size;
    };
    using enum CanvasScaleMode;
    // Letterbox and Expand take the smaller of width / 1080 and height / 1920. At 1080x1080 that
    // is 0.5625: Letterbox keeps its size and centres, (1080 - 607.5) / 2 giving 236 whole pixels,
    // while Expand widens the canvas to 1080 / 0.5625 = 1920. Match weighs the two ratios by its
    // factor: halfway between 1 and 0.5625 on a log scale is their square root, 0.75, and 1080 /
    // 0.75 = 1440.
    const Case cases[] = {
        {Letterbox, 0, 1080, 1920, 1, {0, 0}, {1080, 1920}},
        {Letterbox, 0, 540, 960, 0.5f, {0, 0}, {1080, 1920}},
        {Letterbox, 0, 1080, 1080, 0.5625f, {236, 0}, {1080, 1920}},  // wide window: bars left and right
        {Letterbox, 0, 1080, 2400, 1, {0, 240}, {1080, 1920}},        // tall phone: bars above and below
        {Expand, 0, 1080, 1920, 1, {0, 0}, {1080, 1920}},
        {Expand, 0, 1080, 2340, 1, {0, 0}, {1080, 2340}},        // 19.5:9 phone: taller canvas, no bars
        {Expand, 0, 540, 1170, 0.5f, {0, 0}, {1080, 2340}},      // the same headless
        {Expand, 0, 1080, 1080, 0.5625f, {0, 0}, {1920, 1920}},  // wide window: wider canvas
        {Match, 0, 540, 1170, 0.5f, {0, 0}, {1080, 2340}},       // follows the width
        {Match, 1, 1080, 2340, 2340.0f / 1920, {0, 0}, {886.1539f, 1920}},  // follows the height
        {Match, 0.5f, 1080, 1080, 0.75f, {0, 0}, {1440, 1440}},             // halfway, on a log scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        Canvas canvas;
        canvas.ScaleMode = c.mode;
        canvas.MatchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFor(c.width, c.height), c.scale, 1e-4);
        EXPECT_EQ(canvas.OffsetFor(c.width, c.height), c.offset);
        const Vector2 size = canvas.SizeFor(c.width, c.height);
        // Sizes come from a division by the scale, such as 1080 / 1.21875 = 886.1538, so they are
        // compared with a tolerance.
        EXPECT_NEAR(size.X, c.size.X, 0.01);
        EXPECT_NEAR(size.Y, c.size.Y, 0.01);
    }
}

// A 19.5:9 phone headless: the expanded canvas reaches every edge, anchors follow the real shape, and
// the safe area keeps controls off the insets.
class TallPhoneTest : public TestSupport::DisplayFixture {
  protected:
    void SetUp() override { Open(TallPhoneWidth, TallPhoneHeight); }
};

TEST_F(TallPhoneTest, TheExpandedCanvasFillsTheScreenAndFittersKeepToTheSafeArea) {
    Object& canvasObject = AddCanvas();
    Canvas& canvas = *canvasObject.GetComponent<Canvas>();
    // The window is 540x1170 pixels, so one pixel covers two canvas units; the pixel checks below
    // use window pixels and the rects canvas units.
    EXPECT_EQ(canvas.Size(), (Vector2{1080, 2340}));
    Object& background = canvasObject.AddChild(MakeImage("Background", {0, 0, 0, 0}, Color::Hex(0x00ff00)));
    RectTransform::Of(background).Stretch();
    Object& bottomBar = canvasObject.AddChild(MakeImage("Bottom bar", {0, 0, 0, 0}, Color::Hex(0xff0000)));
    RectTransform& bar = RectTransform::Of(bottomBar);
    // Y grows downwards, so an anchor of 1 is the bottom edge. The anchors span the full width,
    // the pivot puts the bar's lower edge on the anchor, and SizeDelta adds nothing to the width
    // and sets the height to 100. The bar covers 2240 to 2340, or pixel rows 1120 to 1169.
    bar.AnchorMin = {0, 1};
    bar.AnchorMax = {1, 1};
    bar.Pivot = {0, 1};
    bar.SizeDelta = {0, 100};
    Frame();
    EXPECT_EQ(display->ReadPixel(0, 0), Color::Hex(0x00ff00)) << "no bar at the top";
    // Row 1109 is canvas height 2218, a little above the bar, so the background must show.
    EXPECT_EQ(display->ReadPixel(539, 1169 - 60), Color::Hex(0x00ff00));
    EXPECT_EQ(display->ReadPixel(270, 1169), Color::Hex(0xff0000)) << "bottom-anchored at the real bottom";
    EXPECT_EQ(background.GetComponent<RectTransform>()->WorldRect(), (Rect{0, 0, 1080, 2340}));

    // Insets of 44 pixels at the top and 17 at the bottom: 88 and 34 canvas units.
    display->SetSafeAreaInsets({0, 44, 0, 17});
    EXPECT_EQ(canvas.SafeArea(), (Rect{0, 88, 1080, 2340 - 88 - 34}));
    Object& controls = canvasObject.AddChild(MakeRect("Controls", {0, 0, 10, 10}));
    controls.AddComponent<SafeAreaFitter>();
    Object& close = controls.AddChild(MakeImage("Close", {0, 0, 100, 100}, Color::Hex(0x0000ff)));
    // Applies the fitter now, so that the rects can be read before a frame has been drawn. The
    // fitter replaces the 10x10 rect of the controls with the safe area, and the child at (0, 0)
    // moves down with it to 88.
    canvas.ForceLayout();
    EXPECT_EQ(controls.GetComponent<RectTransform>()->WorldRect(), canvas.SafeArea()) << "before any frame";
    EXPECT_EQ(close.GetComponent<RectTransform>()->WorldRect(), (Rect{0, 88, 100, 100}));
    Frame();
    // Row 10 is canvas height 20, above the safe area's start at 88. Row 50 is 100, inside the
    // blue square.
    EXPECT_EQ(display->ReadPixel(10, 10), Color::Hex(0x00ff00)) << "the background still under the notch";
    EXPECT_EQ(display->ReadPixel(10, 50), Color::Hex(0x0000ff));
    display->SetSafeAreaInsets({});
}

TEST_F(CanvasDrawTest, ForceLayoutPlacesLayoutGroupsBeforeTheFrameDraws) {
    Object& canvas = AddCanvas();
    Object& grid = canvas.AddChild(MakeRect("Grid", {0, 0, 1080, 1920}));
    auto& layout = grid.AddComponent<GridLayout>();
    layout.CellSize = {100, 100};
    layout.ColumnCount = 2;
    grid.AddChild(MakeRect("A", {0, 0, 1, 1}));
    Object& b = grid.AddChild(MakeRect("B", {0, 0, 1, 1}));
    // No frame runs in this test, so the layout has to happen in this call. The second child then
    // fills the second column, and the cell size replaces its own 1x1.
    canvas.GetComponent<Canvas>()->ForceLayout();
    EXPECT_EQ(b.GetComponent<RectTransform>()->WorldRect(), (Rect{100, 0, 100, 100}));
}

TEST(RectPlacement, AnchorsPivotSizeAndScale) {
    // The parent's corner is at (100, 200), so an offset of (10, 20) lands at (110, 220).
    const Placement parent{{100, 200, 400, 300}, {1, 1}};
    RectTransform rect;
    rect.SetRect(10, 20, 50, 60);
    EXPECT_EQ(rect.Place(parent).Area, (Rect{110, 220, 50, 60}));
    // The four numbers are the distances from the left, top, right and bottom edges: 400 - 10 - 30
    // = 360 wide and 300 - 20 - 40 = 240 high.
    rect.Stretch(10, 20, 30, 40);
    EXPECT_EQ(rect.Place(parent).Area, (Rect{110, 220, 360, 240}));
    // The parent's centre is (300, 350). Half of 100x50 is taken off, and the shift of 10 to the
    // right added: (260, 325).
    rect.Center(100, 50, 10, 0);
    EXPECT_EQ(rect.Place(parent).Area, (Rect{260, 325, 100, 50}));
    // The pivot sits in the middle, at x 310, so the doubled width of 200 reaches from 210 to 410.
    rect.Scale = {2, 1};  // around the pivot
    EXPECT_EQ(rect.Place(parent).Area, (Rect{210, 325, 200, 50}));
    // The parent's scale applies to the offsets and sizes of its children.
    RectTransform child;
    child.SetRect(10, 10, 20, 20);
    // Across, offset and size are both doubled: 210 + 2 * 10 = 230 and 2 * 20 = 40. Down, the
    // scale is 1, so they stay as they are.
    EXPECT_EQ(child.Place(rect.Place(parent)).Area, (Rect{230, 335, 40, 20}));
}

TEST_F(CanvasDrawTest, DrawsInLayerThenTreeOrderWithGroupOpacity) {
    Object& canvas = AddCanvas();
    canvas.AddChild(MakeImage("Red", {0, 0, 400, 400}, Color::Hex(0xff0000)));
    canvas.AddChild(MakeImage("Blue", {200, 0, 400, 400}, Color::Hex(0x0000ff)));
    Object& green = canvas.AddChild(MakeImage("Green", {0, 600, 400, 400}, Color::Hex(0x00ff00)));
    // The white image comes later at the same place, so without the layer it would hide this one.
    green.GetComponent<Image>()->SetLayer(1);
    canvas.AddChild(MakeImage("White over green", {0, 600, 400, 400}, Color::White()));
    Object& faded = canvas.AddChild(MakeRect("Faded", {600, 600, 400, 400}));
    // Opacity multiplies down the tree: 0.5 * 0.5 leaves a quarter of white over the black
    // background, 0.25 * 255 or about 64.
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

    // The first child is the red image. Moved behind its siblings in the order, it is drawn last
    // and wins the overlap from x 200 to 400.
    canvas.Child(0).MoveToFront();
    Frame();
    EXPECT_EQ(PixelAt({300, 100}), Color::Hex(0xff0000));
}

TEST_F(CanvasDrawTest, ACapturedFrameDrawnAsATextureShowsTheOldPicture) {
    Object& canvas = AddCanvas();
    Object& page = canvas.AddChild(MakeImage("Old Page", {0, 0, 1080, 1920}, Color::Hex(0xc03020)));
    page.AddChild(MakeImage("Mark", {100, 100, 200, 200}, Color::Hex(0x20c040)));
    // The page has to be drawn before the capture, which takes the picture of the last frame.
    Frame();
    auto picture = display->CreateFrameTexture();
    ASSERT_TRUE(display->CaptureFrame(*picture));

    // The new page replaces the old one; the picture of the old one is shown over its left half as two
    // textured triangles, and as an image on the right.
    page.SetActive(false);
    canvas.AddChild(MakeImage("New Page", {0, 0, 1080, 1920}, Color::Hex(0x2040c0)));
    Object& flip = canvas.AddChild(MakeRect("Flip", {0, 0, 540, 1920}));
    auto& triangles = flip.AddComponent<Triangles>();
    // The component is given a plain pointer, so the picture must live until the last frame that
    // draws it.
    triangles.SetTexture(picture.get());
    // Each corner pairs a canvas position with a place in the picture from 0 to 1. The left half
    // of the canvas shows the left half of the picture, so everything appears where it was, at
    // full size.
    triangles.AddQuad({{0, 0}, {0, 0}}, {{540, 0}, {0.5f, 0}}, {{540, 1920}, {0.5f, 1}}, {{0, 1920}, {0, 1}});
    // Shows the whole picture in 540x960, so what was at (200, 200) appears at (540 + 100, 100).
    canvas.AddChild(MakeImage("Shown", {540, 0, 540, 960}, Color::White()))
        .GetComponent<Image>()
        ->SetTexture(picture.get());
    Frame();

    EXPECT_EQ(PixelAt({200, 200}), Color::Hex(0x20c040));        // the mark, from the picture
    EXPECT_EQ(PixelAt({400, 1000}), Color::Hex(0xc03020));       // the old page, from the picture
    // Below the half-size picture, which ends at 960, and right of the quad, which ends at 540.
    EXPECT_EQ(PixelAt({800, 1500}), Color::Hex(0x2040c0));       // the new page
    EXPECT_EQ(PixelAt({540 + 100, 100}), Color::Hex(0x20c040));  // the picture at half size
}

TEST_F(CanvasDrawTest, PicturesAreRasterisedOncePerSizeWithTheirCharacterColour) {
    const std::string art = std::string(MAIVOR_SOURCE_DIR) + "/tests/engine/sdl/data/star.svg";
    const Sprite star{art};
    Object& canvas = AddCanvas();
    Object& a = canvas.AddChild(MakeImage("A", {0, 0, 400, 400}, Color::White(), &star));
    // Set on one of two images that share a sprite: the colour must not leak into the other, which
    // keeps the one in the file.
    a.GetComponent<Image>()->Material().CharacterColor = Color::Hex(0x00ff00);
    canvas.AddChild(MakeImage("B", {400, 0, 400, 400}, Color::White(), &star));
    // Several frames, so that a picture made anew for each frame would push the count above 2.
    Frames(3);
    EXPECT_EQ(display->Sprites().Count(), 2u);            // one per colour, not per frame
    EXPECT_EQ(PixelAt({200, 80}), Color::Hex(0x00ff00));  // the star's point, recoloured
    EXPECT_EQ(PixelAt({600, 80}), Color::Hex(0xff00ff));  // the key colour itself
    a.GetComponent<Image>()->SetGrayscaleFraction(1);
    Frame();
    const Color gray = PixelAt({200, 80});
    // Full grayscale leaves no hue, so the three channels must be equal whatever the brightness.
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
    // Leaves six of seven cells, so later children move up one place: child 2 takes the second
    // column, child 4 starts the second row, and child 6 ends it.
    grid.Child(1).SetActive(false);  // hidden cells take no place
    Object& row = canvas.AddChild(MakeRect("Row", {0, 800, 1000, 60}));
    row.AddComponent<HorizontalLayout>().Spacing = 10;
    Object& shortLabel = row.AddChild(MakeText("Short", {0, 0, 1, 1}, "a"));
    // The text of this label is narrower than 120, so the minimum decides its width; the other
    // label's text is wider, so there the preferred width decides.
    shortLabel.AddComponent<LayoutElement>().MinWidth = 120;
    Object& longLabel = row.AddChild(MakeText("Long", {0, 0, 1, 1}, "a much longer label"));
    longLabel.AddComponent<LayoutElement>().MinWidth = 120;
    Frame();

    EXPECT_EQ(grid.Child(0).GetComponent<RectTransform>()->WorldRect(), (Rect{100, 100, 100, 50}));
    EXPECT_EQ(grid.Child(2).GetComponent<RectTransform>()->WorldRect(), (Rect{210, 100, 100, 50}));
    // One cell and one gap down: 100 + 50 + 20 = 170.
    EXPECT_EQ(grid.Child(4).GetComponent<RectTransform>()->WorldRect(), (Rect{100, 170, 100, 50}));
    EXPECT_EQ(grid.Child(6).GetComponent<RectTransform>()->WorldRect(), (Rect{320, 170, 100, 50}));
    // FitContent replaces the 10x10 of the grid by what its cells need: 3 * 100 + 2 * 10 wide and
    // 2 * 50 + 20 high.
    EXPECT_EQ(grid.GetComponent<RectTransform>()->SizeDelta, (Vector2{320, 120}));

    const float preferred = longLabel.GetComponent<Text>()->PreferredWidth();
    // Makes sure the text is really wider than the minimum of 120, or the next checks could not
    // tell the two rules apart.
    EXPECT_GT(preferred, 200);
    EXPECT_EQ(shortLabel.GetComponent<RectTransform>()->WorldRect(), (Rect{0, 800, 120, 60}));
    // Starts after the first label and the gap, 120 + 10. Both labels take the row's full height
    // of 60.
    EXPECT_EQ(longLabel.GetComponent<RectTransform>()->WorldRect(), (Rect{130, 800, preferred, 60}));
}

}  // namespace
}  // namespace EngineSdlTest
