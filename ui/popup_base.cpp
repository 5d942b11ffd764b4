#include "ui/popup_base.h"

#include "ui/screen_manager.h"

namespace Maivor::UI {

void PopupBase::Init(const std::optional<std::string>&, Engine::Promise<bool> promise) {
    _promise = std::move(promise);
}

void PopupBase::Close(bool callbackResult) {
    if (IsBeingHidden()) return;
    const PopupStackElement* current = ScreenManager::CurrentPopup();
    if (current && current->Popup == &GetObject()) {
        ScreenManager::HideCurrentPopup();
    } else {
        // Not the popup on display (shown outside the manager, in a test or a tool): it hides by itself
        // and leaves the manager's popup alone.
        bool skip = false;
        (void)PlayHideAnimation(skip);
    }
    _promise.Resolve(callbackResult);
}

}  // namespace Maivor::UI
