#pragma once
// Authoring-time checks of icon and rule assets. They only report: each finding is one warning text, in a
// fixed order, and nothing is changed.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/rules/card_icon.h"
#include "core/rules/rule.h"

namespace Maivor::Core {

std::vector<std::string> ValidateIcon(const CardIcon& icon);

// keyExists tells whether a text key is in the localisation table.
std::vector<std::string> ValidateRule(const Rule& rule,
                                      const std::function<bool(std::string_view)>& keyExists);

}  // namespace Maivor::Core
