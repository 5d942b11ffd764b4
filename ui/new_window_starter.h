#pragma once
// NewWindowStarter: the flag a window's "hide" animation raises at the moment the next window may be shown.
// It is lowered whenever its object is enabled, so every showing of the window starts with it down.
#include "engine/runtime/component.h"

namespace Maivor::UI {

class NewWindowStarter : public Engine::Component {
  public:
    bool ShowNewWindow = false;

  protected:
    void OnEnable() override { ShowNewWindow = false; }
};

}  // namespace Maivor::UI
