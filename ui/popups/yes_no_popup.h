#pragma once
// YesNoPopup: a message and a yes/no question ("Generic Yes No"). Its buttons call Click(true/false)
// through the handlers "YesNoPopup.Click true" (yes) and "YesNoPopup.Click false" (no); the back key
// answers no. The Ok popup is the same window with a single button that answers yes.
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

class YesNoPopup : public PopupBase {
  public:
    static constexpr const char* YesHandler = "YesNoPopup.Click true";
    static constexpr const char* NoHandler = "YesNoPopup.Click false";

    explicit YesNoPopup(Engine::Text& text) : _text(text) {}

    std::string_view Name() const override { return "Generic Yes No"; }
    // Shows the key's text (a finished text passes through unchanged).
    void Init(const std::optional<std::string>& textKey, Engine::Promise<bool> promise) override;
    void Click(bool yes);

  private:
    Engine::Text& _text;
};

std::unique_ptr<Engine::Object> BuildYesNoPopup(const Theme& theme);
std::unique_ptr<Engine::Object> BuildOkPopup(const Theme& theme);

}  // namespace Maivor::UI
