#pragma once
// Rounds and the boxes that chain them within a difficulty stage.
#include <string>
#include <vector>

#include "core/rules/asset.h"
#include "core/rules/card_icon.h"

namespace Maivor::Core {

class Rule;
class RoundBox;

// A box chosen by index, and the index it was chosen by (drawn when -1 was asked for).
struct RoundBoxChoice {
    const RoundBox* Box = nullptr;
    int Index = -1;
};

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

    // The next box: index -1 draws one from the global generator, handed back for the action log.
    // Missing entries are skipped; none left gives no box and hands the index back unchanged.
    RoundBoxChoice GetNext(int index) const;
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
