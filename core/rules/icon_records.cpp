/*
 * Turns an icon's unlock record into the lists generation draws from; the record's Icon must not
 * be null.
 */
#include "core/rules/icon_records.h"

namespace Maivor::Core {

GenerationIconInfo GenerationIconInfo::From(const IconUnlockInfo& unlock) {
    GenerationIconInfo info;
    info.Icon = unlock.Icon;
    info.RoundsPlayed = unlock.RoundsPlayed;
    // The threshold is inclusive: with 3 rounds played, an unlock at 3 passes and one at 4 does
    // not.
    for (const auto& color : unlock.Icon->ColorUnlocks)
        if (color.RoundsToUnlock <= unlock.RoundsPlayed) info.Colors.push_back(color.Color);
    for (const auto& number : unlock.Icon->NumberUnlocks)
        if (number.RoundsToUnlock <= unlock.RoundsPlayed) info.Numbers.push_back(number.Number);
    return info;
}

}  // namespace Maivor::Core
