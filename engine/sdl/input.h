#pragma once
// Input: what the player did this frame, collected from SDL events by the frame loop (or injected by
// tests and the automatic player through the same calls).
//   pointer     presses, moves and releases in window pixels; the canvases route them to their elements
//   back key    Escape on desktop, the platform's back button on phones; BackKeyDown() is true in the
//               frame it went down
//   accelerometer  Acceleration() in g, phone conventions: lying flat on its back reads (0, 0, -1).
//               From the device's sensor where there is one; on desktop the arrow keys tilt the phone
//               (half a g per key) and S shakes it for a third of a second
//   app state   OnApplicationFocus(bool) and OnApplicationPause(bool) (true = gone to the background)
//   text        typed text and editing keys, for the focused text input
// Frame order: BeginFrame(), then the events, then the scene's frame.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/event.h"
#include "engine/sdl/geometry.h"

union SDL_Event;

namespace Engine {

enum class PointerPhase { Down, Move, Up };

struct PointerInput {
    PointerPhase Phase;
    Vector2 Position;  // window pixels
};

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Return };

class Input {
  public:
    static void BeginFrame();
    // Feeds one SDL event; false when the program should quit (window closed).
    static bool HandleEvent(const SDL_Event& event);

    static void PushPointer(PointerPhase phase, Vector2 pixels);
    static void PushScroll(Vector2 pixels, Vector2 amount);
    static void PressBackKey() { _backKeyDown = true; }
    static void PushText(const std::string& text) { _typed += text; }
    static void PushEditKey(EditKey key) { _editKeys.push_back(key); }
    // Replaces the sensor's reading until ClearAccelerationOverride (tests, automatic player).
    static void SetAccelerationOverride(Vector3 acceleration);
    static void ClearAccelerationOverride() { _overridden = false; }

    static const std::vector<PointerInput>& PointerEvents() { return _pointer; }
    struct ScrollInput {
        Vector2 Position;
        Vector2 Amount;
    };
    static const std::vector<ScrollInput>& ScrollEvents() { return _scroll; }
    static bool PointerHeld() { return _held; }
    static Vector2 PointerPosition() { return _pointerPosition; }
    static bool BackKeyDown() { return _backKeyDown; }
    static const std::string& TypedText() { return _typed; }
    static const std::vector<EditKey>& EditKeys() { return _editKeys; }
    static Vector3 Acceleration();
    // Counts BeginFrame calls: tells consumers whether this frame's input was handled already.
    static std::uint64_t FrameSerial() { return _serial; }

    // Opens and closes the platform's text entry (the on-screen keyboard on phones).
    static void StartTextInput();
    static void StopTextInput();

    static Event<bool>& OnApplicationFocus();
    static Event<bool>& OnApplicationPause();
    // Puts the system's "gone to the background" (true) or "back in the foreground" (false) event into the
    // platform's event queue, where the frame loop reads it like one the system sent; callable from any
    // thread (tests that stand in for the system).
    static void PostApplicationPause(bool paused);

    // Drops all state (tests).
    static void Reset();

  private:
    static void ReadSensor();

    static inline std::vector<PointerInput> _pointer;
    static inline std::vector<ScrollInput> _scroll;
    static inline std::vector<EditKey> _editKeys;
    static inline std::string _typed;
    static inline Vector2 _pointerPosition;
    static inline bool _held = false;
    static inline bool _backKeyDown = false;
    static inline Vector3 _sensor{0, 0, -1};
    static inline Vector3 _override;
    static inline bool _overridden = false;
    static inline int _shakeFrames = 0;
    static inline std::uint64_t _serial = 0;
};

}  // namespace Engine
