#pragma once
// The numbers that shape a game: stages, bonuses, table sizes, chances and the round boxes.
#include <string>
#include <vector>

#include "core/rules/asset.h"
#include "core/rules/round_box.h"

namespace Maivor::Core {

struct Difficulity {
    float RoundTime = 0;
    int MaxErrors = 0;
    int ScoreMultiplier = 0;
    float TakenBonusTime = 0;
};

struct TimeBonus {
    float MaxWastedTime = 0;
    float TimeAdd = 0;
    int ScoreAdd = 0;
    std::string NameKey;
    bool IsQuick = false;
};

struct ErrorBonus {
    int MaxErrors = 0;
    float TimeAdd = 0;
    int ScoreAdd = 0;
    std::string NameKey;
    bool IsAccurate = false;
};

struct TableSize {
    int MinRoundIndex = 0;
    int Width = 0;
    int Height = 0;
};

class GameConfig : public Asset {
  public:
    float MaxRoundDuration = 30;
    int RoundsBetweenAds = 5;
    int MinAdRound = 5;
    float AdBonusTime = 15;
    int BonusScoreForExcessSecond = 5;
    int SaveMeBonusTries = 1;
    float MaxTries = 7;
    std::string WonWholeGameTextKey;
    float RandomReplacementChance = 0.5f;
    float JumpChance = 0.5f;
    float RandRoundChanceIncrease = 0.1f;
    float RandRoundChanceDecrease = 0.4f;
    int RandRoundResetInterval = 10;
    std::vector<const RoundBox*> InitialRounds;
    std::vector<const RandomRoundBox*> RandomRounds;
    std::vector<TimeBonus> TimeBonuses;
    std::vector<ErrorBonus> ErrorBonuses;
    std::vector<Difficulity> Difficulities;
    std::vector<TableSize> TableSizes;

    // The entry with the greatest MinRoundIndex not above roundIndex, the first among equals; nullptr
    // when every entry starts later.
    const TableSize* TableSizeFor(int roundIndexInStage) const;
};

}  // namespace Maivor::Core
