// Scroll view: where the content stands after drags, inertia and normalised positions.
#include <cmath>

#include "engine/sdl/scroll_view.h"
#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

// Positions are in canvas units. Scrolling moves the content towards negative coordinates, so
// AnchoredPosition runs from 0 to -2000 in X and from 0 to -600 in Y, while the normalised
// position runs from 0 to 1.
class ScrollViewTest : public TestSupport::DisplayFixture {
  protected:
    // A 1000 × 400 viewport over 3000 × 1000 content: it can move 2000 sideways and 600 down.
    void SetUp() override {
        // The base goes first, since AddCanvas and Frame below work on what it sets up.
        DisplayFixture::SetUp();
        Object& canvas = AddCanvas();
        // The view covers (40, 200) to (1040, 600); a drag has to start inside that area to reach
        // it.
        Object& view = canvas.AddChild(MakeImage("View", {40, 200, 1000, 400}, Color::Hex(0x202020)));
        scroll = &view.AddComponent<ScrollView>();
        Object& content = view.AddChild(MakeRect("Content", {0, 0, 3000, 1000}));
        content.AddChild(MakeImage("Body", {0, 0, 3000, 1000}, Color::Hex(0x808080)));
        // The local object hides the field of the same name, hence this->.
        this->content = content.GetComponent<RectTransform>();
        scroll->SetContent(this->content);
        Frame();
    }

    // A drag from `from` by `by` in `steps` frames, released at once.
    void Drag(Vector2 from, Vector2 by, int steps) {
        // A drag takes steps + 2 frames: the press, the moves and the release. With by = {-300, 0}
        // and 3 steps the pointer stands at -100, -200 and -300 from the start. The release
        // repeats the last point, so it adds no movement of its own.
        Frame([&] { Input().PushPointer(PointerPhase::Down, ToPixels(from)); });
        for (int i = 1; i <= steps; ++i) {
            const Vector2 at = from + by * (static_cast<float>(i) / static_cast<float>(steps));
            Frame([&] { Input().PushPointer(PointerPhase::Move, ToPixels(at)); });
        }
        Frame([&] { Input().PushPointer(PointerPhase::Up, ToPixels(from + by)); });
    }

    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollViewTest, DragsMoveTheContentWithinItsRange) {
    // Without inertia the content rests exactly where the pointer left it, so the expected
    // positions are plain sums cut to the range.
    scroll->SetInertia(false);
    struct Case {
        const char* name;
        bool horizontal, vertical;
        Vector2 by;
        Vector2 expected;
    };
    // Each drag starts at (1000, 580), near the bottom right corner of the view, and some end far
    // outside it: {800, 800} ends at (1800, 1380). The drag still counts there, and the range
    // alone limits the content.
    const Case cases[] = {
        {"sideways", true, true, {-500, 0}, {-500, 0}},
        {"both ways", true, true, {-300, -200}, {-300, -200}},
        {"past the end stops at the end", true, true, {-900, -900}, {-900, -600}},
        {"back past the start stops at the start", true, true, {800, 800}, {0, 0}},
        {"a horizontal view ignores vertical moves", true, false, {-400, -300}, {-400, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content->AnchoredPosition = {0, 0};
        scroll->SetHorizontal(c.horizontal);
        scroll->SetVertical(c.vertical);
        Drag({1000, 580}, c.by, 4);
        EXPECT_NEAR(content->AnchoredPosition.X, c.expected.X, 0.01);
        EXPECT_NEAR(content->AnchoredPosition.Y, c.expected.Y, 0.01);
    }
    // Several drags add up, to the limit.
    content->AnchoredPosition = {0, 0};
    scroll->SetVertical(false);
    // Five drags of -500 ask for -2500, which is cut to -2000, the normalised position 1.
    // Horizontal movement is still on from the last case.
    for (int i = 0; i < 5; ++i) Drag({1000, 400}, {-500, 0}, 3);
    EXPECT_NEAR(content->AnchoredPosition.X, -2000, 0.01);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1, 1e-5);
}

TEST_F(ScrollViewTest, AReleasedDragGlidesOnSlowerEachFrameUntilItStops) {
    scroll->SetVertical(false);
    Drag({900, 400}, {-300, 0}, 3);
    const float released = content->AnchoredPosition.X;
    EXPECT_LT(scroll->Velocity().X, 0);
    // The huge first step lets the first glide frame pass the "slower than before" check.
    float previous = released, previousStep = 1e9f;
    int moving = 0;
    for (int i = 0; i < 120; ++i) {
        Frame();
        // The content glides left, so a step is positive while it moves on. The first step of
        // exactly zero ends the loop, and the zero velocity checked below confirms a real stop,
        // not just the end of the 120 frames.
        const float step = previous - content->AnchoredPosition.X;
        if (step == 0) break;
        EXPECT_GT(step, 0) << "frame " << i;
        EXPECT_LT(step, previousStep) << "frame " << i;
        previousStep = step;
        previous = content->AnchoredPosition.X;
        ++moving;
    }
    EXPECT_GT(moving, 10);
    EXPECT_LT(content->AnchoredPosition.X, released - 100);
    EXPECT_EQ(scroll->Velocity().X, 0);
    EXPECT_GE(content->AnchoredPosition.X, -2000);
}

TEST_F(ScrollViewTest, TheGlideStopsAtTheEdge) {
    scroll->SetVertical(false);
    // 0.95 of 2000 puts the content at -1900, just 100 from the edge. The drag of -400 uses that
    // up before the release, so any speed left must be dropped instead of carrying the content
    // past -2000.
    scroll->SetNormalizedPosition({0.95f, 0});
    Drag({900, 400}, {-400, 0}, 2);
    Frames(60);
    EXPECT_FLOAT_EQ(content->AnchoredPosition.X, -2000);
    EXPECT_EQ(scroll->Velocity().X, 0);
}

TEST_F(ScrollViewTest, NormalisedPositionsAndNotifications) {
    int changes = 0, begins = 0, ends = 0;
    Vector2 last;
    scroll->OnValueChanged().Add([&](Vector2 p) {
        ++changes;
        last = p;
    });
    scroll->OnBeginDragEvent().Add([&](const PointerEvent&) { ++begins; });
    scroll->OnEndDragEvent().Add([&](const PointerEvent&) { ++ends; });

    scroll->SetNormalizedPosition({0.25f, 0.5f});
    EXPECT_FLOAT_EQ(content->AnchoredPosition.X, -500);
    EXPECT_FLOAT_EQ(content->AnchoredPosition.Y, -300);
    // Both axes moved, yet listeners hear of it once.
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(last.X, 0.25f);
    // Each axis is clamped separately: 3 becomes 1 and -1 becomes 0, which leaves the content at X
    // = -2000 for the drag below.
    scroll->SetNormalizedPosition({3, -1});  // clamped
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().X, 1);
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().Y, 0);

    scroll->SetInertia(false);
    Drag({500, 400}, {200, 0}, 2);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    // The drag moved the content from -2000 to -1800, and 1800 / 2000 is 0.9.
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.9f);

    // Content that fits the viewport does not move, and reads 0.
    content->SizeDelta = {800, 300};
    // The content still stood at -1800 from the last drag, so it is put back to the start by hand.
    content->AnchoredPosition = {0, 0};
    Drag({500, 400}, {-200, -100}, 2);
    EXPECT_EQ(content->AnchoredPosition, (Vector2{0, 0}));
    // With no room to move there is no range to divide by, and both axes must read a plain 0.
    EXPECT_EQ(scroll->NormalizedPosition(), (Vector2{0, 0}));
}

}  // namespace
}  // namespace EngineSdlTest
