#pragma once
// Rounds and the boxes that chain them within a difficulty stage.
#include <string>
#include <vector>

#include "core/rules/asset.h"
#include "core/rules/card_icon.h"

namespace Maivor::Core {

class Rule;

class Round : public Asset {
  public:
    std::vector<const Rule*> PossibleRules;
    std::vector<const CardIcon*> NewIcons;
    std::string ToString() const { return WithoutClone(Name); }
};

class RoundBox : public Asset {
  public:
    std::vector<const RoundBox*> NextRounds;
    const Core::Round* Round = nullptr;

    // The next box: index -1 draws one from the global generator and is written back for the action log.
    // Missing entries are skipped; none left gives nullptr and leaves index alone.
    const RoundBox* GetNext(int& index) const;
    std::string ToString() const { return WithoutClone(Name); }
};

// Rounds that may replace the planned round when the round index lies in [MinRoundIndex, MaxRoundIndex];
// a MaxRoundIndex of -1 means no upper bound.
class RandomRoundBox : public Asset {
  public:
    int MinRoundIndex = 2;
    int MaxRoundIndex = -1;
    std::vector<const Core::Round*> Rounds;

    bool Offers(int roundIndex) const {
        return roundIndex >= MinRoundIndex && (MaxRoundIndex == -1 || roundIndex <= MaxRoundIndex);
    }
    std::string ToString() const { return WithoutClone(Name); }
};

}  // namespace Maivor::Core
