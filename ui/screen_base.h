#pragma once
// ScreenBase: a window that fills the display; exactly one is current (screen_manager.h). Screens are
// never animated by their own "show"/"hide" triggers: the page flip covers every change. A screen
// refreshes its content in OnEnable, which runs each time it is shown.
#include <string_view>

#include "ui/animated_window.h"

namespace Maivor::UI {

class ScreenBase : public AnimatedWindow {
  public:
    bool PageFlipAnimation() const override { return true; }
    // The window's name for analytics ("Main Screen").
    virtual std::string_view Name() const = 0;
    // The platform's back key while no popup is up; nothing unless the screen says otherwise.
    virtual void Back() {}
};

}  // namespace Maivor::UI
