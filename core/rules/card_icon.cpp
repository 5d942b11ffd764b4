/*
 * Supplies an icon's default numbers and answers its category and tint lookups by linear search.
 */
#include "core/rules/card_icon.h"

#include <algorithm>

namespace Maivor::Core {

std::vector<NumberUnlock> NumberUnlock::DefaultList() {
    std::vector<NumberUnlock> list;
    for (int number = 1; number <= 10; ++number) list.push_back({0, number});
    return list;
}

bool CardIcon::HasCategory(const CardCategory* category) const {
    return std::find(Categories.begin(), Categories.end(), category) != Categories.end();
}

Rgba CardIcon::DisplayColor(const CardColor& color) const {
    // Colours match by address, and the first matching fix wins over any later one.
    for (const auto& fix : ColorFixes)
        if (fix.OldColor == &color) return fix.NewColor;
    return color.Color;
}

}  // namespace Maivor::Core
