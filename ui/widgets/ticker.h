#pragma once
// Ticker: a strip of scrolling messages. It shows one "ticker_" text of the current language at a time,
// chosen at random, moving it from the strip's right edge to the left; once the text has left the strip
// and a further ResetWaitDistance has passed, the next message starts. A language switch starts a message
// of the new language at once.
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/event.h"
#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class Text;
class RectTransform;
}  // namespace Engine

namespace Maivor::UI {

struct Theme;

class Ticker : public Engine::Component {
  public:
    static constexpr float DefaultMoveSpeed = 40;           // units per second
    static constexpr float DefaultResetWaitDistance = 100;  // units
    static constexpr std::string_view KeyPrefix = "ticker_";

    // strip: the visible (clipped) strip; text: the moving text inside it, anchored at the strip's right
    // edge.
    void Bind(Engine::RectTransform* strip, Engine::Text* text);
    void SetMoveSpeed(float speed) { _moveSpeed = speed; }

    // Starts a new message at the right edge. The width is measured at once, so the reset completes in
    // the call and nothing can leave it half done.
    void Reset();

    const std::vector<std::string>& Keys() const { return _keys; }
    float MaxAnchoredX() const { return _maxAnchoredX; }

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Engine::Text* _text = nullptr;
    Engine::RectTransform* _tickerTransform = nullptr;
    Engine::RectTransform* _transform = nullptr;
    float _moveSpeed = DefaultMoveSpeed;
    float _resetWaitDistance = DefaultResetWaitDistance;
    std::vector<std::string> _keys;
    float _maxAnchoredX = 0;
    Engine::EventHandle _localizeSubscription;
};

std::unique_ptr<Engine::Object> BuildTicker(const Theme& theme, const Engine::Rect& rect, float fontSize);

}  // namespace Maivor::UI
