#pragma once
// The platform's browser through SDL: the opener that start-up installs in UrlOpener for runs with a
// display (a phone hands store addresses to its store app).
#include <string>

#include "base/result.h"

namespace Engine {

// Opens the address in the platform's browser; the failure names SDL's reason.
Base::Result<void> OpenUrlInBrowser(const std::string& url);

}  // namespace Engine
