#pragma once
// Percent(part, whole): the share of part in whole, from 0 to 100, for showing counts such as correct
// moves among all moves. The counts are wide, so a caller's sum of two 32-bit counts cannot wrap; a whole
// that is not positive gives 0, and a part outside [0, whole] (a damaged record) saturates to 0 or 100.
#include <cstdint>

namespace Denovra::Utility {

constexpr double Percent(std::int64_t part, std::int64_t whole) {
    if (whole <= 0 || part <= 0) return 0.0;
    if (part >= whole) return 100.0;
    return 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

}  // namespace Denovra::Utility
