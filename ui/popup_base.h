#pragma once
// PopupBase: a window drawn over the current screen; at most one is on display (screen_manager.h). The
// manager hands it the request's text key and promise with Init; the popup answers once with Close, which
// starts hiding it and then resolves the promise (true for "yes", false for "no" and the back key).
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/promise.h"
#include "ui/animated_window.h"

namespace Maivor::UI {

class PopupBase : public AnimatedWindow {
  public:
    // The window's name for analytics ("Generic Yes No").
    virtual std::string_view Name() const = 0;
    // Stores the promise; popups that show a text override this and call it first.
    virtual void Init(const std::optional<std::string>& textKey, Engine::Promise<bool> promise);
    // The back key: answers false.
    virtual void Back() { Close(false); }
    // Ignored while being hidden, so the answer is given only once; otherwise hides the popup (the
    // manager's HideCurrentPopup) and resolves the promise with callbackResult.
    void Close(bool callbackResult);

    const Engine::Promise<bool>& Promise() const { return _promise; }

  protected:
    Engine::Promise<bool> _promise;
};

}  // namespace Maivor::UI
