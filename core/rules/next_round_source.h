#pragma once
// What the seed search needs to search the round after the one being played: the saved game that keeps a
// hidden game one round ahead implements it. A game without it is searched through its own data.
#include <vector>

#include "core/rules/icon_records.h"
#include "core/rules/rule.h"

namespace Maivor::Core {

class NextRoundSource {
  public:
    virtual ~NextRoundSource() = default;
    virtual const Rule* NextRule() const = 0;
    virtual void GetTableGenerationDataForNextRound(
        int& tableWidth, int& tableHeight, float& randomReplacementChance, float& jumpChance,
        std::vector<GenerationIconInfo>& icons,
        std::vector<std::vector<SingleCardSet>>& singleCardSets) const = 0;
};

}  // namespace Maivor::Core
