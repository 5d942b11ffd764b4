// Pointer input: presses reach only the front-most element that can take them.
#include <string>
#include <vector>

#include "engine/sdl/canvas_group.h"
#include "engine/sdl/scroll_view.h"
#include "engine/sdl/tap_blocker.h"
#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

// Taps a canvas with two overlapping buttons and checks which click handlers ran. SetUp builds the
// buttons, whose handlers write their names into clicks, and each test then changes the scene
// before it taps or drags. Tap takes canvas units, while PushPointer takes display pixels, so
// positions pushed by hand go through ToPixels first.
class PointerInputTest : public TestSupport::DisplayFixture {
  protected:
    // A full-screen invisible blocker in front of everything on front's canvas.
    static Object& AddBlocker(Object& front) {
        // Added as the last child of the canvas, so it lies in front of both buttons. It has no
        // image; the TapBlocker alone takes the press.
        Object& blocker = front.Parent()->AddChild(MakeRect("Blocker", {0, 0, 1080, 1920}));
        blocker.AddComponent<TapBlocker>();
        return blocker;
    }

    // Two buttons on the same spot; "Front" is drawn over "Back".
    void SetUp() override {
        DisplayFixture::SetUp();
        // The table test runs SetUp again on the same fixture object, so clicks of the case before
        // must be dropped here.
        clicks.clear();
        Object& canvas = AddCanvas();
        back = &canvas.AddChild(MakeButton("Back", {100, 100, 400, 200}, Color::Hex(0x0000ff), "back"));
        // Same rectangle as the button before it; being the later sibling puts it in front.
        front = &canvas.AddChild(MakeButton("Front", {100, 100, 400, 200}, Color::Hex(0xff0000), "front"));
        back->GetComponent<Button>()->OnClick("Test.Back", [this] { clicks.push_back("back"); });
        front->GetComponent<Button>()->OnClick("Test.Front", [this] { clicks.push_back("front"); });
    }

    // Both point into the scene's tree, which owns the buttons. They are stale after TearDown
    // until SetUp sets them again.
    Object* back = nullptr;
    Object* front = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(PointerInputTest, ATapReachesOnlyTheFrontMostElementThatCanTakeIt) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture; they reach the scene
        // through the button they are given, and AddBlocker is static for the same reason. An
        // empty expected list means that the tap was swallowed, not passed on to the button
        // behind.
        void (*prepare)(Object& front);
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"both visible", [](Object&) {}, {"front"}},
        {"front hidden", [](Object& f) { f.SetActive(false); }, {"back"}},
        {"front fully transparent",
         [](Object& f) { f.GetComponent<Image>()->SetTint(Color::Clear()); },
         {"back"}},
        {"front not a raycast target",
         [](Object& f) { f.GetComponent<Image>()->SetRaycastTarget(false); },
         {"back"}},
        {"front under a group at alpha 0",
         [](Object& f) { f.AddComponent<CanvasGroup>().SetAlpha(0); },
         {"back"}},
        {"front under a group that lets presses through",
         [](Object& f) { f.AddComponent<CanvasGroup>().SetBlocksRaycasts(false); },
         {"back"}},
        // A visible element that cannot act still covers what lies under it.
        {"front not interactable", [](Object& f) { f.GetComponent<Button>()->SetInteractable(false); }, {}},
        {"front's group not interactable",
         [](Object& f) { f.AddComponent<CanvasGroup>().SetInteractable(false); },
         {}},
        // An invisible tap blocker (a popup's dimmer) covers both.
        {"tap blocker over both", [](Object& f) { AddBlocker(f); }, {}},
        {"tap blocker under a group at alpha 0",
         [](Object& f) { AddBlocker(f).AddComponent<CanvasGroup>().SetAlpha(0); },
         {"front"}},
        {"tap blocker under a group that lets presses through",
         [](Object& f) { AddBlocker(f).AddComponent<CanvasGroup>().SetBlocksRaycasts(false); },
         {"front"}},
        {"tap blocker disabled",
         [](Object& f) { AddBlocker(f).GetComponent<TapBlocker>()->SetEnabled(false); },
         {"front"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so that scene is taken down first. A fresh one
        // for each case keeps a hidden button or an added blocker from reaching the next, and the
        // framework's own TearDown ends the last.
        TearDown();
        SetUp();
        c.prepare(*front);
        Tap({300, 200});
        EXPECT_EQ(clicks, c.expected);
    }
}

TEST_F(PointerInputTest, MovingToFrontChangesWhoGetsTheTap) {
    back->MoveToFront();
    Tap({300, 200});
    EXPECT_EQ(clicks, (std::vector<std::string>{"back"}));
}

TEST_F(PointerInputTest, AReleaseAwayFromThePressedElementIsNoClick) {
    // Press and release come in separate frames, and the release is far outside the button, which
    // spans 100 to 500 by 100 to 300. The tap that follows, also outside, must not complete the
    // old press.
    Frame([&] { Input().PushPointer(PointerPhase::Down, ToPixels({300, 200})); });
    Frame([&] { Input().PushPointer(PointerPhase::Up, ToPixels({900, 1500})); });
    Tap({90, 90});  // outside both
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerInputTest, ACanvasInFrontTakesTheTapsThatLandOnIt) {
    Object& overlay = scene->Root().AddChild(MakeCanvas("Overlay"));
    // Tree order and sort order now disagree, so the popup gets its tap only if the sort order
    // decides between canvases.
    overlay.MoveToBack();  // first in the tree, in front by its order
    overlay.GetComponent<Canvas>()->SetSortOrder(10);
    overlay.AddChild(MakeButton("Popup", {250, 150, 100, 100}, Color::White(), "x"))
        .GetComponent<Button>()
        ->OnClick([this] { clicks.push_back("popup"); });
    Tap({300, 200});  // on the popup
    // The popup ends at x = 350, so this point is on the overlay's empty area, which lets the tap
    // through to the front button.
    Tap({450, 250});  // beside it, on the first canvas
    EXPECT_EQ(clicks, (std::vector<std::string>{"popup", "front"}));
}

TEST_F(PointerInputTest, NamedHandlersArePressedLikeATap) {
    EXPECT_TRUE(Button::Press(scene->Root(), "Test.Back"));
    EXPECT_FALSE(Button::Press(scene->Root(), "Test.Missing"));
    // Press respects the same switch as a tap: the name is still found, but the handler does not
    // run and the result is false.
    front->GetComponent<Button>()->SetInteractable(false);
    EXPECT_FALSE(Button::Press(scene->Root(), "Test.Front"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"back"}));
}

TEST_F(PointerInputTest, ADragInAScrollViewTakesThePressOverFromTheButtonInIt) {
    Object& canvas = scene->Root().Child(0);
    Object& view = canvas.AddChild(MakeImage("View", {0, 600, 1080, 300}, Color::Hex(0x202020)));
    auto& scroll = view.AddComponent<ScrollView>();
    // Without inertia the content stops where the drag leaves it, so the final position can be
    // checked exactly.
    scroll.SetInertia(false);
    Object& content = view.AddChild(MakeRect("Content", {0, 0, 3000, 300}));
    scroll.SetContent(content.GetComponent<RectTransform>());
    content.AddChild(MakeButton("Item", {0, 0, 400, 300}, Color::Hex(0x00ff00), "item"))
        .GetComponent<Button>()
        ->OnClick([this] { clicks.push_back("item"); });
    Frame();

    Tap({200, 750});
    EXPECT_EQ(clicks, (std::vector<std::string>{"item"}));
    Frame([&] { Input().PushPointer(PointerPhase::Down, ToPixels({200, 750})); });
    Frame([&] { Input().PushPointer(PointerPhase::Move, ToPixels({150, 750})); });
    // From 200 to 100 the drag moves the content by -100. The item then spans -100 to 300, so the
    // release at 100 is still on it, and the missing click is due to the drag alone.
    Frame([&] { Input().PushPointer(PointerPhase::Up, ToPixels({100, 750})); });
    EXPECT_EQ(clicks, (std::vector<std::string>{"item"}));
    EXPECT_FLOAT_EQ(content.GetComponent<RectTransform>()->AnchoredPosition.X, -100);
}

}  // namespace
}  // namespace EngineSdlTest

namespace EngineSdlTest {
namespace {

using namespace Engine;

// A dimmer is a tap blocker with a button: a tap beside the popup reaches the dimmer, not what it covers.
TEST_F(PointerInputTest, ATapOnADimmerReachesItsOwnButtonOnly) {
    // Last child again, so it covers both buttons. Blocker and button sit on one object, and the
    // tap the blocker stops goes to that button.
    Object& dimmer = front->Parent()->AddChild(MakeRect("Dimmer", {0, 0, 1080, 1920}));
    dimmer.AddComponent<TapBlocker>();
    dimmer.AddComponent<Button>().OnClick([this] { clicks.push_back("dimmer"); });
    Tap({300, 200});
    EXPECT_EQ(clicks, (std::vector<std::string>{"dimmer"}));
    EXPECT_EQ(PixelAt({110, 110}), Color::Hex(0xff0000)) << "the blocker draws nothing";
}

}  // namespace
}  // namespace EngineSdlTest
