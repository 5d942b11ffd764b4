#pragma once
// RoundNameDrawer: in development runs and on builds that carry the debug tools, a small label in the
// lower right corner of the display over every window, naming the current game's round box and its newest
// rule ("Box 3 / Rule Red Cards"); with no game, round box or rule it keeps the last text shown. Elsewhere
// it stays hidden.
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

class RoundNameDrawer : public Engine::Component {
  public:
    struct Settings {
        float RectWidth = 0.5f;      // of the display's width, from its right edge
        float RectHeight = 0.03f;    // of its height, from its bottom edge
        float FontSizeMul = 0.022f;  // the font size, of the display's width
        Engine::Color Color = Engine::Color::Hex(0xffffff, 150);
    };

    RoundNameDrawer(Engine::Text& text, Settings settings) : _text(text), _settings(settings) {}

    // Whether this run shows the label.
    static bool Shown();
    const std::string& PrevText() const { return _prevText; }

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    Engine::Text& _text;
    Settings _settings;
    std::string _prevText;
    const void* _shownBox = nullptr;
    const void* _shownRule = nullptr;
};

// The label, to be put last on the canvas (it keeps itself in front of the windows).
std::unique_ptr<Engine::Object> BuildRoundNameDrawer(const Theme& theme);

}  // namespace Maivor::UI
