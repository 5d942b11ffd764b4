#pragma once
// UrlOpener: hands a web address to the platform (the browser, or the store app for a store page). The
// frame loop's platform installs the opener at start-up; a run with none installed (headless runs and
// tests) only logs the address, so a test can see what would have been opened without leaving the run.
//   Install(opener)   the platform's opener (nullptr: back to logging only)
//   Open(url)         opens it; fails, with the reason, for an address that is not http(s) or market:
//                     and when the platform cannot open it. Every address asked for is logged.
// Main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace Engine {

class UrlOpener {
  public:
    using Opener = std::function<Base::Result<void>(const std::string& url)>;

    static void Install(Opener opener) { _opener = std::move(opener); }
    static bool HasPlatformOpener() { return static_cast<bool>(_opener); }
    static Base::Result<void> Open(std::string_view url);
    // Whether the address may be opened: http://, https:// or market:// with something after it.
    static bool IsOpenable(std::string_view url);

  private:
    static inline Opener _opener;
};

}  // namespace Engine
