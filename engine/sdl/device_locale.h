#pragma once
// The device's preferred locale as "ll_CC" ("uk_UA", "en"); empty when the platform does not say.
#include <string>

namespace Engine {

std::string PreferredLocale();

}  // namespace Engine
