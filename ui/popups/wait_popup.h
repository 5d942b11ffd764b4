#pragma once
// WaitPopup ("Wait"): a message with dots that count up while something is awaited. Wait(promise) closes
// it with that promise's answer (false when it is rejected); the back key and Hide() cancel it first,
// answering false, and a later answer of the awaited promise changes nothing.
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/object.h"
#include "ui/popup_base.h"

namespace Engine {
class Text;
}

namespace Maivor::UI {

struct Theme;

class WaitPopup : public PopupBase {
  public:
    WaitPopup(Engine::Text& text, int maxDots, float dotsChangeInterval)
        : _maxDots(maxDots), _dotsChangeInterval(dotsChangeInterval), _text(text) {}

    std::string_view Name() const override { return "Wait"; }
    void Init(const std::optional<std::string>& textKey, Engine::Promise<bool> promise) override;
    void Wait(Engine::Promise<bool> waited);
    void Hide();
    void Back() override { Hide(); }

    int CurrentDots() const { return _currentDots; }

  private:
    Engine::Routine Dots();
    void ShowText();

    int _maxDots;
    float _dotsChangeInterval;
    Engine::Text& _text;
    std::string _textKey;
    int _currentDots = 0;
    Engine::Promise<bool> _cancelPromise;
    Engine::RoutineHandle _dots;
    int _waitSerial = 0;
};

std::unique_ptr<Engine::Object> BuildWaitPopup(const Theme& theme);

}  // namespace Maivor::UI
