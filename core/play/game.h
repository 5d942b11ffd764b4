#pragma once
// One game in progress: the rules of the current stage, the table of the current round, score, errors and
// the round clock, and the step from round to round. There is at most one game, Game::Current().
//
// Every random choice of the game flow comes from the global generator (Engine::Random) and is handed
// back through an index argument (-1 on entry asks for a fresh choice), so the action log can replay it
// without drawing. The stored properties are public fields in declaration order; derived properties are
// methods. The virtual operations keep the slot order Init, TryAct, Update, SaveMe, Destroy, NextRound,
// GenerateTable, EndGame, for the saved-game subclasses.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/play/game_state.h"
#include "core/play/optional_protected_int.h"
#include "core/play/protected_float.h"
#include "core/play/protected_int.h"
#include "core/rules/card.h"
#include "core/rules/game_config.h"
#include "core/rules/icon_records.h"
#include "core/rules/round_box.h"
#include "core/rules/rule.h"
#include "core/rules/table.h"

namespace Maivor::Core {

class Game {
  public:
    GameState State = GameState::Playing;
    ProtectedInt Score;
    std::vector<std::unique_ptr<Core::Rule>> Rules;
    std::unique_ptr<Core::Table> Table;
    const Core::RoundBox* RoundBox = nullptr;
    ProtectedFloat TimeRemaining;
    ProtectedFloat TotalRoundTime;
    ProtectedFloat RoundTimeWasted;
    float LastSuccessfullActionTime = 0;
    ProtectedInt RoundIndex;
    const Core::ErrorBonus* ErrorBonus = nullptr;
    const Core::TimeBonus* TimeBonus = nullptr;
    ProtectedInt TotalCorrectActions;
    ProtectedInt RoundCorrectActions;
    ProtectedInt TotalErrorsMade;
    ProtectedInt RoundErrorsMade;
    ProtectedInt RuleIndex;
    ProtectedInt MaxErrors;
    ProtectedInt DifficulityIndex;
    ProtectedInt CurrentDifficulityRoundIndex;
    ProtectedInt QuickRounds;
    ProtectedInt AccurateRounds;
    std::optional<Card> LastClickedCard;
    bool DifficultyIncreased = false;

    Game() = default;
    virtual ~Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The one current game, or nullptr.
    static Game* Current();
    // Builds a T, makes it current (the previous game is dropped) and initialises it.
    template <typename T = Game>
    static T& Create(const std::vector<const Core::RoundBox*>& roundBoxes, const GameConfig& config) {
        auto game = std::make_unique<T>();
        T& created = *game;
        MakeCurrent(std::move(game));
        created.Init(roundBoxes, config);
        return created;
    }

    virtual void Init(const std::vector<const Core::RoundBox*>& roundBoxes, const GameConfig& config);
    virtual GameActResult TryAct(PlayerAction action, int cardX, int cardY);
    // Advances the round clock; true when it moved.
    virtual bool Update(float deltaTime);
    virtual void SaveMe();
    // Clears Current; the game object stays valid until the next game is created.
    virtual void Destroy();
    virtual void NextRound(int& roundIndex, int& ruleIndex, int& descriptionIndex, int& randomRoundIndex);
    virtual void GenerateTable(int tableSeed);
    // The chain of round boxes ran out: wins the whole game (true) or starts the next stage.
    virtual bool EndGame(int& roundIndex);

    void NextRound();
    bool CheckWin();
    void ConsumeExcessTime(float roundTime);
    void FinishRound();
    void TrySetRandomRound(int& randomRoundIndex);
    std::unique_ptr<Core::Rule> GetNewRule(int& ruleIndex, int& descriptionIndex);

    struct TableGenerationData {
        int Width = 0;
        int Height = 0;
        float RandomReplacementChance = 0;
        float JumpChance = 0;
        std::vector<GenerationIconInfo> Icons;
        std::vector<std::vector<SingleCardSet>> SingleCardSets;
    };
    void GetTableGenerationData(int& tableWidth, int& tableHeight, float& randomReplacementChance,
                                float& jumpChance, std::vector<GenerationIconInfo>& icons,
                                std::vector<std::vector<SingleCardSet>>& singleCardSets) const;
    TableGenerationData GetTableGenerationData() const;

    // Derived properties.
    const Difficulity& Difficulty() const;
    const Difficulity& NextStageDifficulity() const;
    bool IsOver() const;
    bool CanWatchAd() const;
    int RoundScoreIncrease() const { return Score - _roundStartScore; }
    float TimeForNextStage() const;
    float MaxRoundDuration() const { return _config->MaxRoundDuration; }
    float BonusTime() const { return _bonusTime; }
    float AdTimeBonus() const { return _config->AdBonusTime; }
    const Core::Round* Round() const { return RoundBox ? RoundBox->Round : nullptr; }
    Core::Rule* Rule() const;
    Core::Rule* CurrentRule() const { return Table ? Table->GetRule() : nullptr; }
    std::string RuleDescriptionTextKey() const;
    std::string RuleLoseTextKey() const;

    const GameConfig& Config() const { return *_config; }
    const std::vector<IconUnlockInfo>& AvailableIcons() const { return _availableIcons; }
    int RuleUsageCount(const Core::Rule& rule) const;
    float RandomRoundProbability() const { return _randomRoundProbability; }
    int BonusTries() const { return _bonusTries; }
    const OptionalProtectedInt& AdWatchedRound() const { return _adWatchedRound; }

  private:
    static void MakeCurrent(std::unique_ptr<Game> game);
    void PayTier(float timeAdd, int scoreAdd);

    const GameConfig* _config = nullptr;
    std::vector<const Core::RoundBox*> _initialRoundBoxes;
    OptionalProtectedInt _adWatchedRound;
    std::vector<IconUnlockInfo> _availableIcons;
    ProtectedInt _roundStartScore;
    ProtectedInt _bonusTries;
    ProtectedFloat _bonusTime;
    std::unordered_map<std::string, int> _ruleUsageCount;  // by rule asset name
    float _randomRoundProbability = 0;
    // A random round plays on copies of the planned box and of the candidate round.
    std::unique_ptr<Core::RoundBox> _randomRoundBox;
    std::unique_ptr<Core::Round> _randomRound;
};

}  // namespace Maivor::Core
