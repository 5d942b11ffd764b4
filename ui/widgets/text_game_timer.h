#pragma once
// TextGameTimer: a text that reads the current game's clock by itself (no screen feeds it): ten times a
// second, while the game is being played, it shows the remaining whole seconds.
#include <memory>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class Text;
}

namespace Maivor::UI {

struct Theme;

class TextGameTimer : public Engine::Component {
  public:
    static constexpr float RefreshInterval = 0.1f;

    void SetTimeText(Engine::Text* text) { _timeText = text; }

  protected:
    void OnEnable() override;

  private:
    Engine::Routine Run();
    Engine::Text* _timeText = nullptr;
};

std::unique_ptr<Engine::Object> BuildTextGameTimer(const Theme& theme, const Engine::Rect& rect,
                                                   float fontSize);

}  // namespace Maivor::UI
