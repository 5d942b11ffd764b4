#pragma once
// Everything a table of a round is generated from besides its seed: the size of the round, the chances of
// replacements and jumps, the icons the stage has opened, and the cards the single-card rules ask for.
#include <vector>

#include "core/rules/icon_records.h"
#include "core/rules/rule.h"

namespace Maivor::Core {

struct TableGenerationData {
    int Width = 0;
    int Height = 0;
    float RandomReplacementChance = 0;
    float JumpChance = 0;
    std::vector<GenerationIconInfo> Icons;
    std::vector<std::vector<SingleCardSet>> SingleCardSets;
};

}  // namespace Maivor::Core
