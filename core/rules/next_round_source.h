#pragma once
// What the seed search needs to search the round after the one being played: the saved game that keeps a
// hidden game one round ahead implements it. A game without it is searched through its own data.
#include "core/rules/rule.h"
#include "core/rules/table_generation_data.h"

namespace Maivor::Core {

class NextRoundSource {
  public:
    virtual ~NextRoundSource() = default;
    virtual const Rule* NextRule() const = 0;
    virtual TableGenerationData GetTableGenerationDataForNextRound() const = 0;
};

}  // namespace Maivor::Core
