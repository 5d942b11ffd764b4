/*
 * Turns SDL events and sensor readings into input state that is read frame by frame. BeginFrame
 * empties the lists of the last frame and samples the tilt; HandleEvent then adds to them, so it
 * has to run after BeginFrame for its events to be seen in that frame. Whether the pointer is held
 * and where it was last carry over between frames. Focus and pause changes are not stored but
 * raised to listeners from inside HandleEvent.
 */
#include "engine/sdl/input.h"

#include <SDL.h>

#include <cassert>

#include "engine/runtime/object.h"
#include "engine/runtime/scene.h"

namespace Engine {
namespace {

// Accelerations here are in multiples of gravity, and SDL reports metres per second squared.
constexpr float StandardGravity = 9.80665f;
constexpr float KeyTilt = 0.5f;
constexpr int ShakeFrames = 10;
constexpr float ShakeStrength = 2.5f;

SDL_Sensor* OpenAccelerometer() {
    static bool tried = false;
    static SDL_Sensor* sensor = nullptr;
    if (tried) return sensor;
    tried = true;
    // The search runs once and its result is kept, even a failed one, so the sensor subsystem must
    // be up before the first call; starting it later changes nothing.
    if (!SDL_WasInit(SDL_INIT_SENSOR)) return nullptr;
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) return sensor = SDL_SensorOpen(i);
    return nullptr;
}

}  // namespace

InputState& InputState::Of(Scene& scene) {
    return scene.Service<InputState>();
}

InputState& InputState::Of(const Component& component) {
    Scene* scene = component.GetObject().GetScene();
    assert(scene && "InputState::Of(component): the component is not in a scene");
    return Of(*scene);
}

void InputState::BeginFrame() {
    ++_serial;
    _pointer.clear();
    _scroll.clear();
    _editKeys.clear();
    _typed.clear();
    _backKeyDown = false;
    // Counts the shake down by one per frame; Acceleration() uses the count's parity.
    if (_shakeFrames > 0) --_shakeFrames;
    ReadSensor();
}

void InputState::ReadSensor() {
    if (SDL_Sensor* sensor = OpenAccelerometer()) {
        float data[3] = {0, 0, 0};
        if (SDL_SensorGetData(sensor, data, 3) == 0) {
            _sensor = {-data[0] / StandardGravity, -data[1] / StandardGravity, -data[2] / StandardGravity};
            return;
        }
    }
    // Desktop stand-in: the arrow keys tilt the phone.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    Vector3 tilt{0, 0, -1};
    // While text is being typed the arrows move the caret, so they must not tilt as well. Opposite
    // arrows held together cancel out.
    if (keys && !SDL_IsTextInputActive()) {
        tilt.X = (keys[SDL_SCANCODE_RIGHT] ? KeyTilt : 0) - (keys[SDL_SCANCODE_LEFT] ? KeyTilt : 0);
        tilt.Y = (keys[SDL_SCANCODE_UP] ? KeyTilt : 0) - (keys[SDL_SCANCODE_DOWN] ? KeyTilt : 0);
    }
    _sensor = tilt;
}

Vector3 InputState::Acceleration() const {
    Vector3 value = _overridden ? _override : _sensor;
    // The sign changes from frame to frame: a count of 10 adds 2.5 to X, 9 takes 2.5 away, and so
    // on down to 1. The shake is laid over an override too.
    if (_shakeFrames > 0) value.X += (_shakeFrames % 2 == 0 ? ShakeStrength : -ShakeStrength);
    return value;
}

void InputState::SetAccelerationOverride(Vector3 acceleration) {
    _override = acceleration;
    _overridden = true;
}

void InputState::PushPointer(PointerPhase phase, Vector2 pixels) {
    _pointer.push_back({phase, pixels});
    _pointerPosition = pixels;
    // A Move leaves the held state alone; HandleEvent reads it to drop mouse motion with no button
    // down.
    if (phase == PointerPhase::Down) _held = true;
    if (phase == PointerPhase::Up) _held = false;
}

void InputState::PushScroll(Vector2 pixels, Vector2 amount) {
    _scroll.push_back({pixels, amount});
}

void InputState::StartTextInput() {
    SDL_StartTextInput();
}
void InputState::StopTextInput() {
    SDL_StopTextInput();
}

bool InputState::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // The one event that returns false, which tells the caller to stop.
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also send a touch as a mouse event marked with this id. Those are dropped
            // here and below, because the finger events already report the touch and it would
            // count twice.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                PushPointer(PointerPhase::Down,
                            {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                PushPointer(PointerPhase::Up,
                            {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (_held && event.motion.which != SDL_TOUCH_MOUSEID)
                PushPointer(PointerPhase::Move,
                            {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int width = 0, height = 0;
            if (SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID))
                SDL_GetWindowSize(window, &width, &height);
            // SDL gives finger positions as fractions of the window: 0.5 in a window 1080 wide
            // becomes 540, the same units as the mouse positions.
            const Vector2 at{event.tfinger.x * static_cast<float>(width),
                             event.tfinger.y * static_cast<float>(height)};
            PushPointer(event.type == SDL_FINGERDOWN ? PointerPhase::Down
                        : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                     : PointerPhase::Move,
                        at);
            break;
        }
        case SDL_MOUSEWHEEL:
            PushScroll(_pointerPosition, {event.wheel.preciseX, event.wheel.preciseY});
            break;
        case SDL_KEYDOWN:
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    // Key repeats are ignored, so holding the key down counts as one press.
                    if (!event.key.repeat) _backKeyDown = true;
                    break;
                case SDLK_s:
                    // Stands in for shaking the device. Ignored during text input, where the key
                    // is a letter being typed.
                    if (!event.key.repeat && !SDL_IsTextInputActive()) _shakeFrames = ShakeFrames;
                    break;
                case SDLK_BACKSPACE:
                    // Unlike the back key, editing keys accept repeats, so holding one keeps
                    // deleting or moving.
                    PushEditKey(EditKey::Backspace);
                    break;
                case SDLK_DELETE:
                    PushEditKey(EditKey::Delete);
                    break;
                case SDLK_LEFT:
                    PushEditKey(EditKey::Left);
                    break;
                case SDLK_RIGHT:
                    PushEditKey(EditKey::Right);
                    break;
                case SDLK_HOME:
                    PushEditKey(EditKey::Home);
                    break;
                case SDLK_END:
                    PushEditKey(EditKey::End);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    PushEditKey(EditKey::Return);
                    break;
                default:
                    break;
            }
            break;
        case SDL_TEXTINPUT:
            // Appended, since several text events can arrive within one frame.
            _typed += event.text.text;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) _onFocus.Raise(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _onFocus.Raise(false);
            // Minimising a window and sending an app to the background both count as a pause.
            // Nothing is compared with the previous state, so where both events arrive, listeners
            // are called twice.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) _onPause.Raise(true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) _onPause.Raise(false);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            _onPause.Raise(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            _onPause.Raise(false);
            break;
        default:
            break;
    }
    return true;
}

void InputState::PostApplicationPause(bool paused) {
    SDL_Event event{};
    event.type = paused ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    // Goes through SDL's event queue, so listeners are called when HandleEvent receives the event
    // and not during this call.
    SDL_PushEvent(&event);
}

}  // namespace Engine
