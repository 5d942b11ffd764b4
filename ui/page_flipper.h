#pragma once
// PageFlipper: the overlay that covers a screen change. The screen manager puts it up (activates its
// object) when a change begins; from then on it:
//   1. waits for the end of the frame and captures the last drawn frame (the old screen, still on
//      display) into its screenshot texture, made once, the size of the display;
//   2. shows that picture on its page and plays the page animation (the "flip" state), which folds it
//      away and reveals the new screen the manager put underneath;
//   3. after Lifetime() seconds of unscaled frame time takes itself down; only then may the next change
//      begin. Frame time, not the clock on the wall, so a fixed-step run is the same every time, and
//      unscaled, so a paused game never holds a change up.
// If the renderer loses its render targets while the page is up, the picture is gone: the page goes down
// and the change ends as one without a picture.
// Without a display (a test on the headless runtime alone), or without an old screen, nothing is captured
// and the page stays down; the overlay still serialises the changes. While up, the page swallows presses, so
// a tap cannot reach either screen in the middle of a change.
#include <cstdint>
#include <memory>

#include "engine/runtime/component.h"

namespace Engine {
class Animator;
class Object;
class Texture;
class Triangles;
}  // namespace Engine

namespace Maivor::UI {

class PageFlipper : public Engine::Component {
  public:
    static constexpr const char* FlipState = "flip";

    // animationContainer: the animated page (inactive at rest), carrying an Animator with the "flip"
    // state; prevScreenImage: the graphic that shows the picture.
    PageFlipper(Engine::Object& animationContainer, Engine::Triangles& prevScreenImage, float lifetime);
    ~PageFlipper() override;

    float Lifetime() const { return _lifetime; }
    // Whether the next time the overlay goes up it turns a picture away; the first screen after start-up
    // has no screen before it, and its change only holds the lock.
    void SetTurnPage(bool turn) { _turnPage = turn; }
    // Whether the last change had a picture to fold away (and it was not lost with the render targets).
    bool Captured() const { return _captured; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    Engine::Routine Flip();
    bool CaptureScreen();
    // Whether the display lost its render targets since the picture was captured.
    bool CapturedPictureLost() const;

    Engine::Object& _animationContainer;
    Engine::Triangles& _prevScreenImage;
    float _lifetime;
    std::unique_ptr<Engine::Texture> _screenshot;
    bool _captured = false;
    bool _turnPage = true;
    std::uint64_t _capturedAtReset = 0;  // the display's count of lost render targets at the capture
};

}  // namespace Maivor::UI

namespace Maivor::UI {

struct Theme;

// The overlay: a page the size of the canvas that shows the picture and folds it away from the bottom
// right corner towards the spine on the left.
std::unique_ptr<Engine::Object> BuildPageFlipper(const Theme& theme);

}  // namespace Maivor::UI
