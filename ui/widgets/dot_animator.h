#pragma once
// DotAnimator: a localised text followed by a growing row of full stops ("Loading", "Loading.", ...),
// one more every DotInterval seconds, back to none after MaxDots.
#include <memory>
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class Text;
}

namespace Maivor::UI {

struct Theme;

class DotAnimator : public Engine::Component {
  public:
    static constexpr float DefaultDotInterval = 0.4f;
    static constexpr int DefaultMaxDots = 3;

    DotAnimator(Engine::Text* text, std::string textKey, float dotInterval = DefaultDotInterval,
                int maxDots = DefaultMaxDots)
        : _text(text), _textKey(std::move(textKey)), _dotInterval(dotInterval), _maxDots(maxDots) {}

  protected:
    void OnEnable() override;

  private:
    Engine::Routine Run();
    Engine::Text* _text;
    std::string _textKey;
    float _dotInterval;
    int _maxDots;
};

std::unique_ptr<Engine::Object> BuildDotAnimator(const Theme& theme, const Engine::Rect& rect,
                                                 std::string textKey, float fontSize);

}  // namespace Maivor::UI
