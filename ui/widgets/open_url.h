#pragma once
// OpenURL: a link. Put on a button (Attach), a click opens its address with the system's handler for
// addresses (Engine::UrlOpener: a browser or the store app; only logged in headless runs); a failure is
// logged. The address is configuration; an empty one opens nothing.
#include <string>
#include <string_view>

#include "engine/runtime/component.h"

namespace Maivor::UI {

class OpenURL : public Engine::Component {
  public:
    static constexpr const char* ClickHandler = "OpenURL.Click";

    explicit OpenURL(std::string url) : _url(std::move(url)) {}

    // Adds the link to a button made by the kit and registers its click under ClickHandler.
    static OpenURL& Attach(Engine::Object& button, std::string url);

    const std::string& Url() const { return _url; }
    // Opens the address; false when there is none or it was refused.
    bool Click();

  private:
    std::string _url;
};

}  // namespace Maivor::UI
