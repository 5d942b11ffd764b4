#include "engine/runtime/url_opener.h"

#include <array>

#include "engine/runtime/log.h"

namespace Engine {

bool UrlOpener::IsOpenable(std::string_view url) {
    // Only web and store addresses: an address from a settings file must not start a program or open a
    // local file through the platform's handlers.
    constexpr std::array<std::string_view, 3> schemes = {"https://", "http://", "market://"};
    for (const std::string_view scheme : schemes)
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) {
            for (const char c : url)
                if (static_cast<unsigned char>(c) <= ' ') return false;
            return true;
        }
    return false;
}

Base::Result<void> UrlOpener::Open(std::string_view url) {
    const std::string address(url);
    if (!IsOpenable(url))
        return Base::Fail("Cannot open \"" + address +
                          "\": only http://, https:// and market:// addresses without blanks are opened");
    if (!_opener) {
        Log::Info("UrlOpener: would open " + address + " (no browser in this run)");
        return Base::Success();
    }
    Log::Info("UrlOpener: opening " + address);
    return _opener(address);
}

}  // namespace Engine
