#pragma once
// One game in progress: the rules of the current stage, the table of the current round, score, errors and
// the round clock, and the step from round to round. There is at most one game, Game::Current().
//
// Every random choice of the game flow comes from the global generator (Engine::Random) and is handed
// back as an index in the result (-1 in the argument asks for a fresh choice), so the action log can replay
// it without drawing. The stored properties are public fields in declaration order; derived properties are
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
#include "core/play/round_choices.h"
#include "core/rules/card.h"
#include "core/rules/game_config.h"
#include "core/rules/icon_records.h"
#include "core/rules/round_box.h"
#include "core/rules/rule.h"
#include "core/rules/table.h"
#include "core/rules/table_generation_data.h"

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
    // Prepares the next round with the given choices (-1: drawn); returns the choices made.
    virtual RoundChoices NextRound(RoundChoices choices);
    virtual void GenerateTable(int tableSeed);
    // What ending the chain of round boxes did: won the whole game, or started the next stage from the
    // initial box at RoundIndex.
    struct EndGameOutcome {
        bool WonWholeGame = false;
        int RoundIndex = -1;
    };
    // The chain of round boxes ran out: wins the whole game or starts the next stage (its first box at
    // roundIndex, -1: drawn).
    virtual EndGameOutcome EndGame(int roundIndex);

    // The next round with every choice drawn.
    void NextRound();
    bool CheckWin();
    void ConsumeExcessTime(float roundTime);
    void FinishRound();
    // Puts a random round in place of the planned one, or not (-1 in the argument: drawn); returns the
    // choice made: -2 when the chance did not come up, else the candidate's index (with no candidate on
    // offer, the planned round plays all the same).
    int TrySetRandomRound(int randomRoundIndex);
    // The round's new rule and the index it was chosen by among the round's possible rules; its wording's
    // index is the rule's DescriptionIndex(). Either argument -1: drawn.
    struct NewRule {
        std::unique_ptr<Core::Rule> Rule;
        int RuleIndex = -1;
    };
    NewRule GetNewRule(int ruleIndex, int descriptionIndex);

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
