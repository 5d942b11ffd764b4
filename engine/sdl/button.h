#pragma once
// Button: calls its click handlers when tapped while interactable. Handlers may carry a name
// ("YesNoPopup.Click"): test scripts and the automatic player press a button by that name and so run the
// same handler a tap would.
//
//   panel.AddChild(MakeButton(...)).GetComponent<Button>()->OnClick("YesNoPopup.Click", [&popup] {
//   popup.Click(true); }); Button::Press(screenRoot, "YesNoPopup.Click");   // what the automatic player does
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/selectable.h"

namespace Engine {

class Object;

class Button : public Selectable {
  public:
    using Handler = std::function<void()>;

    Button& OnClick(Handler handler) { return OnClick({}, std::move(handler)); }
    Button& OnClick(std::string name, Handler handler);
    bool HasHandler(std::string_view name) const;
    // Calls visit(const std::string&) with each handler's name (unnamed ones left out), copying nothing.
    template <class Visit>
    void ForEachHandlerName(Visit&& visit) const {
        for (const NamedHandler& handler : _handlers)
            if (!handler.Name.empty()) visit(handler.Name);
    }

    // What a tap does: runs every handler in order, when the button is interactable. False otherwise.
    bool Click();

    // The front-most (last in tree order) interactable button under root with a handler of that name.
    static Button* Find(Object& root, std::string_view handlerName);
    // Presses it; false when there is none.
    static bool Press(Object& root, std::string_view handlerName);

    void OnPointerClick(const PointerEvent&) override { Click(); }

  private:
    struct NamedHandler {
        std::string Name;
        Handler Call;
    };
    std::vector<NamedHandler> _handlers;
};

}  // namespace Engine
