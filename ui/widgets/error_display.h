#pragma once
// ErrorDisplay: the round's lives as a row of bulbs (hearts) centred in the display. A bulb per allowed
// error; the first MaxErrors - Errors are full, the rest lost. A life lost while the display is on screen
// burns out with an animation; lost lives show empty when the display is enabled again. Inside the
// save-me screen every bulb plays the save-me entrance instead.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class Animator;
}

namespace Maivor::UI {

struct Theme;
struct Place;

class ErrorDisplay : public Engine::Component {
  public:
    static constexpr std::string_view FullTrigger = "full";
    static constexpr std::string_view EmptyTrigger = "empty";
    static constexpr std::string_view FlashingTrigger = "flashing";
    static constexpr std::string_view ShowSaveMeTrigger = "save me show";
    static constexpr std::string_view BurnTrigger = "burn";

    using BulbTemplate = std::function<std::unique_ptr<Engine::Object>()>;

    // Bulbs are built from bulbTemplate inside container, `spacing` apart, centred horizontally.
    ErrorDisplay(BulbTemplate bulbTemplate, Engine::Object* container, float spacing, bool flashEmptyLives)
        : _bulbTemplate(std::move(bulbTemplate)),
          _container(container),
          _spacing(spacing),
          _flashEmptyLives(flashEmptyLives) {}

    int MaxErrors() const { return _maxErrors; }
    void SetMaxErrors(int maxErrors);
    int Errors() const { return _errors; }
    void SetErrors(int errors);
    // The save-me screen marks the display it holds.
    void SetInsideSaveMe(bool inside) { _insideSaveMe = inside; }
    void SetFlashEmptyLives(bool on) { _flashEmptyLives = on; }

    void Refresh(bool wasDisabled);
    const std::vector<Engine::Animator*>& Bulbs() const { return _bulbs; }
    // The trigger bulb i was last given (tests, tools).
    std::string_view BulbState(std::size_t i) const;

  protected:
    void OnEnable() override { Refresh(true); }

  private:
    BulbTemplate _bulbTemplate;
    Engine::Object* _container;
    float _spacing;
    bool _flashEmptyLives;
    bool _insideSaveMe = false;
    std::vector<Engine::Animator*> _bulbs;
    std::vector<std::string_view> _bulbStates;
    int _maxErrors = 0;
    int _errors = 0;
};

// A bulb: a heart whose animator has the five states the triggers lead to.
std::unique_ptr<Engine::Object> BuildLifeBulb(const Theme& theme, float size);
// The display with its row of bulbs, `rect` in its parent; bulbs of `bulbSize`, `spacing` apart.
std::unique_ptr<Engine::Object> BuildErrorDisplay(const Theme& theme, const Place& place, float bulbSize,
                                                  float spacing);

}  // namespace Maivor::UI
