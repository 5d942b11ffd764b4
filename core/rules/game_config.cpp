/*
 * Picks the table size for a round in one pass over TableSizes, which need not be sorted.
 */
#include "core/rules/game_config.h"

namespace Maivor::Core {

const TableSize* GameConfig::TableSizeFor(int roundIndexInStage) const {
    const TableSize* best = nullptr;
    for (const auto& size : TableSizes)
        if (size.MinRoundIndex <= roundIndexInStage && (!best || size.MinRoundIndex > best->MinRoundIndex))
            best = &size;
    return best;
}

}  // namespace Maivor::Core
