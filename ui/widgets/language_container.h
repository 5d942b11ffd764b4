#pragma once
// LanguageContainer: one line of the language choice. It shows the language's own name (its
// "language_name" in that language, so a player finds their language whatever is shown now) and a check
// mark on the current language; a click hands the language to the callback.
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"

namespace Engine {
class Text;
}

namespace Maivor::UI {

struct Theme;

class LanguageContainer : public Engine::Component {
  public:
    static constexpr std::string_view NameKey = "language_name";

    LanguageContainer(Engine::Object& checkmarkImage, Engine::Text& namesText)
        : _checkmarkImage(checkmarkImage), _namesText(namesText) {}

    void Init(std::string language, std::function<void(const std::string&)> callback);
    void Refresh();
    void Click();

    const std::string& Language() const { return _language; }
    bool CheckmarkShown() const;
    const Engine::Text& NamesText() const { return _namesText; }

  private:
    Engine::Object& _checkmarkImage;
    Engine::Text& _namesText;
    std::string _language;
    std::function<void(const std::string&)> _callback;
};

// A line for the language choice, `top` below its parent's top and `height` high; its click is registered
// under `handler`.
std::unique_ptr<Engine::Object> BuildLanguageContainer(const Theme& theme, float top, float height,
                                                       std::string handler);

}  // namespace Maivor::UI
