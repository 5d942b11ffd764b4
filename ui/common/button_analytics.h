#pragma once
// Reports the clicks of the button on the same object to analytics ("Btn Click") under a name given by
// the window's template. It listens from its Start, so a press by a test script or the automatic player
// (Button::Press) is reported like a tap.
//
//   button.GetObject().AddComponent<ButtonAnalytics>("Play");
#include <string>
#include <utility>

#include "engine/runtime/component.h"

namespace Maivor::Common {

class ButtonAnalytics final : public Engine::Component {
  public:
    explicit ButtonAnalytics(std::string buttonName) : _buttonName(std::move(buttonName)) {}

    const std::string& ButtonName() const { return _buttonName; }

  protected:
    void Start() override;

  private:
    std::string _buttonName;
};

}  // namespace Maivor::Common
