#pragma once
// InputState: what the player did this frame, collected from SDL events by the frame loop (or injected by
// tests and the automatic player through the same calls). Each scene owns one (a scene service):
// InputState::Of(scene), or InputState::Of(component) from a component in a scene.
//   pointer     presses, moves and releases in window pixels; the canvases route them to their elements
//   back key    Escape on desktop, the platform's back button on phones; BackKeyDown() is true in the
//               frame it went down
//   accelerometer  Acceleration() in g, phone conventions: lying flat on its back reads (0, 0, -1).
//               From the device's sensor where there is one; on desktop the arrow keys tilt the phone
//               (half a g per key) and S shakes it for a third of a second
//   app state   OnApplicationFocus(bool) and OnApplicationPause(bool) (true = gone to the background)
//   text        typed text and editing keys, for the focused text input
//   routing     which canvas holds the current press and whether this frame's input was routed (the
//               canvases keep it here, not in globals, so each scene routes its own presses)
// Frame order: BeginFrame(), then the events, then the scene's frame.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/event.h"
#include "engine/sdl/geometry.h"

union SDL_Event;

namespace Engine {

class Canvas;
class Component;
class Scene;

enum class PointerPhase { Down, Move, Up };

struct PointerInput {
    PointerPhase Phase;
    Vector2 Position;  // window pixels
};

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Return };

class InputState {
  public:
    InputState() = default;
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    // The input of a scene; of the scene a component is in (it must be in one).
    static InputState& Of(Scene& scene);
    static InputState& Of(const Component& component);

    void BeginFrame();
    // Feeds one SDL event; false when the program should quit (window closed).
    bool HandleEvent(const SDL_Event& event);

    void PushPointer(PointerPhase phase, Vector2 pixels);
    void PushScroll(Vector2 pixels, Vector2 amount);
    void PressBackKey() { _backKeyDown = true; }
    void PushText(const std::string& text) { _typed += text; }
    void PushEditKey(EditKey key) { _editKeys.push_back(key); }
    // Replaces the sensor's reading until ClearAccelerationOverride (tests, automatic player).
    void SetAccelerationOverride(Vector3 acceleration);
    void ClearAccelerationOverride() { _overridden = false; }

    const std::vector<PointerInput>& PointerEvents() const { return _pointer; }
    struct ScrollInput {
        Vector2 Position;
        Vector2 Amount;
    };
    const std::vector<ScrollInput>& ScrollEvents() const { return _scroll; }
    bool PointerHeld() const { return _held; }
    Vector2 PointerPosition() const { return _pointerPosition; }
    bool BackKeyDown() const { return _backKeyDown; }
    const std::string& TypedText() const { return _typed; }
    const std::vector<EditKey>& EditKeys() const { return _editKeys; }
    Vector3 Acceleration() const;
    // Counts BeginFrame calls: tells consumers whether this frame's input was handled already.
    std::uint64_t FrameSerial() const { return _serial; }

    Event<bool>& OnApplicationFocus() { return _onFocus; }
    Event<bool>& OnApplicationPause() { return _onPause; }

    // Press routing, kept by the canvases (canvas.h).
    struct PressRouting {
        std::uint64_t RoutedFrame = 0;  // the FrameSerial whose input was routed
        Canvas* PressCanvas = nullptr;  // the canvas the current press went to
    };
    PressRouting& Routing() { return _routing; }

    // Opens and closes the platform's text entry (the on-screen keyboard on phones); one for the process.
    static void StartTextInput();
    static void StopTextInput();

    // Puts the system's "gone to the background" (true) or "back in the foreground" (false) event into the
    // platform's event queue, where the frame loop reads it like one the system sent; callable from any
    // thread (tests that stand in for the system).
    static void PostApplicationPause(bool paused);

  private:
    void ReadSensor();

    std::vector<PointerInput> _pointer;
    std::vector<ScrollInput> _scroll;
    std::vector<EditKey> _editKeys;
    std::string _typed;
    Vector2 _pointerPosition;
    bool _held = false;
    bool _backKeyDown = false;
    Vector3 _sensor{0, 0, -1};
    Vector3 _override;
    bool _overridden = false;
    int _shakeFrames = 0;
    std::uint64_t _serial = 0;
    PressRouting _routing;
    Event<bool> _onFocus;
    Event<bool> _onPause;
};

}  // namespace Engine
