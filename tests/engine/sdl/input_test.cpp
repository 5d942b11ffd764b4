// Input from real SDL events: pointer, back key, the desktop stand-in for the accelerometer, app state.
#include <SDL.h>

#include <cmath>
#include <vector>

#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

// Builds SDL events by hand, sends them through SDL's own queue into the scene's input state, and
// checks what that state then reports. Feed makes up one frame: it begins the frame, queues the
// events and drains the queue. State that lasts one frame is therefore read after one Feed and
// before the next.
class InputTest : public TestSupport::DisplayFixture {
  protected:
    // Feeds the events as the frame loop does, after BeginFrame.
    void Feed(std::vector<SDL_Event> events) {
        Input().BeginFrame();
        for (SDL_Event& event : events) SDL_PushEvent(&event);
        SDL_Event event;
        while (SDL_PollEvent(&event)) Input().HandleEvent(event);
    }
    static SDL_Event Key(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        return event;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so the coordinates must go into the member that matches the type:
        // motion for moves, button for presses and releases.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        return event;
    }
};

TEST_F(InputTest, PointerBackKeyShakeAndAppStateComeFromSdlEvents) {
    Feed({Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Mouse(SDL_MOUSEMOTION, 15, 25),
          Mouse(SDL_MOUSEBUTTONUP, 30, 40)});
    ASSERT_EQ(Input().PointerEvents().size(), 3u);
    EXPECT_EQ(Input().PointerEvents()[0].Phase, PointerPhase::Down);
    EXPECT_EQ(Input().PointerEvents()[1].Position, (Vector2{15, 25}));
    EXPECT_EQ(Input().PointerEvents()[2].Phase, PointerPhase::Up);
    EXPECT_FALSE(Input().PointerHeld());
    // The release above ended the press, so this lone move starts a frame with an empty pointer
    // list.
    Feed({Mouse(SDL_MOUSEMOTION, 50, 50)});  // moves without a press are not pointer input
    EXPECT_TRUE(Input().PointerEvents().empty());

    EXPECT_FALSE(Input().BackKeyDown());
    Feed({Key(SDLK_ESCAPE)});
    EXPECT_TRUE(Input().BackKeyDown());
    Feed({});
    EXPECT_FALSE(Input().BackKeyDown());  // only in the frame it went down

    EXPECT_EQ(Input().Acceleration(), (Vector3{0, 0, -1}));  // lying flat
    Feed({Key(SDLK_s)});
    int strong = 0;
    // Each pass reads first and then begins a frame without events, so the first reading belongs
    // to the frame of the key press. After 30 such frames the shake must be over.
    for (int i = 0; i < 30; ++i) {
        if (std::abs(Input().Acceleration().X) >= 2) ++strong;
        Feed({});
    }
    EXPECT_GE(strong, 5);
    EXPECT_EQ(Input().Acceleration(), (Vector3{0, 0, -1}));  // and still again
    Input().SetAccelerationOverride({0.3f, -0.2f, -0.9f});
    EXPECT_EQ(Input().Acceleration(), (Vector3{0.3f, -0.2f, -0.9f}));
    Input().ClearAccelerationOverride();

    std::vector<bool> paused;
    // The handler holds a reference to a local vector, while the input state belongs to the
    // fixture and outlives this test body, hence the removal below.
    const EventHandle handle = Input().OnApplicationPause().Add([&paused](bool on) { paused.push_back(on); });
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    Feed({background, foreground});
    Input().OnApplicationPause().Remove(handle);
    EXPECT_EQ(paused, (std::vector<bool>{true, false}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Handed over directly because Feed drops the result of HandleEvent, and false is the answer
    // to a quit.
    EXPECT_FALSE(Input().HandleEvent(quit));
}

}  // namespace
}  // namespace EngineSdlTest

namespace EngineSdlTest {
namespace {

using namespace Engine;

TEST_F(InputTest, EachSceneHasItsOwnInputAndRouting) {
    Object& canvas = AddCanvas();
    EXPECT_EQ(&InputState::Of(*canvas.GetComponent<Canvas>()), &Input());
    Scene other;
    InputState& otherInput = InputState::Of(other);
    EXPECT_NE(&otherInput, &Input());
    // Pushed straight into one scene's state without SDL, so a press showing up in the other would
    // mean shared state.
    Input().PushPointer(PointerPhase::Down, {10, 10});
    EXPECT_TRUE(Input().PointerHeld());
    EXPECT_FALSE(otherInput.PointerHeld());
    EXPECT_TRUE(otherInput.PointerEvents().empty());
    EXPECT_EQ(otherInput.Routing().PressCanvas, nullptr);
}

}  // namespace
}  // namespace EngineSdlTest
