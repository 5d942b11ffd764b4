#pragma once
// A small game configuration built in code for the tests of Game, and helpers that drive a game.
//
// Colours Red, Green, Blue (on the cards) and Purple (on no card). Cat and Dog come in the three colours
// with numbers 1 to 3; Owl is Blue from the start and Red after two rounds, 1 from the start and 5 after
// three. Rules: TapRed, TapGreen, ShakeBlue, SingGreen and TapPurple (names no card), each with two
// wordings. The default stage chain is First (TapRed, opens Cat and Dog) → Second (TapGreen) → Third
// (ShakeBlue) → none; Loop follows itself for tests that need many rounds. Two stages; tables are 4 × 4;
// no spontaneous replacements or jumps; no random rounds and no tiers unless a test sets them.
// The world is not copied or moved: the game keeps pointers into it, and tests may change it in place.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/play/game.h"
#include "core/rules/conditions/color_conditions.h"
#include "core/rules/game_config.h"
#include "core/rules/round_box.h"
#include "core/rules/rule.h"
#include "core/rules/table.h"
#include "engine/runtime/random.h"
#include "tests/support/rules_fixture.h"

namespace Maivor::Core::GameTesting {

using CellList = Testing::Cells;
// The cells, x-major, whose card the rule names.
using Testing::NamedBy;

struct GameWorld {
    CardColor Red, Green, Blue, Purple;
    CardCategory Animal, Bird;
    CardIcon Cat, Dog, Owl;
    Conditions::IncludesColorCondition IsRed, IsGreen, IsBlue, IsPurple;
    Rule TapRed, TapGreen, ShakeBlue, SingGreen, TapPurple;
    Round FirstRound, SecondRound, ThirdRound, LoopRound;
    RoundBox First, Second, Third, Loop;
    GameConfig Config;

    GameWorld() {
        Name(Red, "Red");
        Name(Green, "Green");
        Name(Blue, "Blue");
        Name(Purple, "Purple");
        Name(Animal, "Animal");
        Name(Bird, "Bird");
        Name(Cat, "Cat");
        Name(Dog, "Dog");
        Name(Owl, "Owl");
        Cat.Categories = Dog.Categories = {&Animal};
        Owl.Categories = {&Bird};
        Cat.ColorUnlocks = Dog.ColorUnlocks = {{0, &Red}, {0, &Green}, {0, &Blue}};
        Cat.NumberUnlocks = Dog.NumberUnlocks = {{0, 1}, {0, 2}, {0, 3}};
        Owl.ColorUnlocks = {{2, &Red}, {0, &Blue}};
        Owl.NumberUnlocks = {{0, 1}, {3, 5}};

        Colour(IsRed, "IsRed", Red);
        Colour(IsGreen, "IsGreen", Green);
        Colour(IsBlue, "IsBlue", Blue);
        Colour(IsPurple, "IsPurple", Purple);
        MakeRule(TapRed, "TapRed", PlayerAction::Click, IsRed);
        MakeRule(TapGreen, "TapGreen", PlayerAction::Click, IsGreen);
        MakeRule(ShakeBlue, "ShakeBlue", PlayerAction::Shake, IsBlue);
        MakeRule(SingGreen, "SingGreen", PlayerAction::Sing, IsGreen);
        MakeRule(TapPurple, "TapPurple", PlayerAction::Click, IsPurple);

        MakeRound(FirstRound, "FirstRound", {&TapRed}, {&Cat, &Dog});
        MakeRound(SecondRound, "SecondRound", {&TapGreen}, {});
        MakeRound(ThirdRound, "ThirdRound", {&ShakeBlue}, {});
        MakeRound(LoopRound, "LoopRound", {&TapRed}, {&Cat, &Dog});
        MakeBox(First, "First", FirstRound, {&Second});
        MakeBox(Second, "Second", SecondRound, {&Third});
        MakeBox(Third, "Third", ThirdRound, {});
        MakeBox(Loop, "Loop", LoopRound, {&Loop});

        Config.Name = "TestGameConfig";
        Config.MaxRoundDuration = 100;
        Config.MinAdRound = 1;
        Config.RoundsBetweenAds = 1;
        Config.AdBonusTime = 15;
        Config.BonusScoreForExcessSecond = 5;
        Config.SaveMeBonusTries = 1;
        Config.MaxTries = 7;
        Config.WonWholeGameTextKey = "won_whole_game";
        Config.RandomReplacementChance = 0;
        Config.JumpChance = 0;
        Config.RandRoundChanceIncrease = 0;
        Config.RandRoundChanceDecrease = 0;
        Config.RandRoundResetInterval = 0;
        Config.InitialRounds = {&First};
        Config.Difficulities = {{20, 3, 2, 0}, {15, 2, 3, 0}};
        Config.TableSizes = {{0, 4, 4}};
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Every stage runs only the self-following Loop box.
    void LoopOnly() { Config.InitialRounds = {&Loop}; }

    Game& NewGame() { return Game::Create<Game>(Config.InitialRounds, Config); }

  private:
    static void Name(Asset& asset, std::string name) { asset.Name = std::move(name); }
    static void Colour(Conditions::IncludesColorCondition& condition, std::string name,
                       const CardColor& color) {
        condition.Name = std::move(name);
        condition.Color = &color;
    }
    static void MakeRule(Rule& rule, const std::string& name, PlayerAction action,
                         const Conditions::Condition& condition) {
        rule.Name = name;
        rule.Action = action;
        rule.Descriptions = {{"rule_" + name + "_a", "lose_" + name + "_a", {}},
                             {"rule_" + name + "_b", "lose_" + name + "_b", {}}};
        rule.SpecialConditions = {{&condition, nullptr}};
        rule.BuildCondition();
    }
    static void MakeRound(Round& round, std::string name, std::vector<const Rule*> rules,
                          std::vector<const CardIcon*> icons) {
        round.Name = std::move(name);
        round.PossibleRules = std::move(rules);
        round.NewIcons = std::move(icons);
    }
    static void MakeBox(RoundBox& box, std::string name, const Round& round,
                        std::vector<const RoundBox*> next) {
        box.Name = std::move(name);
        box.Round = &round;
        box.NextRounds = std::move(next);
    }
};

// The cells whose card no rule of the stage names: clicking one is a wrong act that changes no rule.
inline CellList CellsOfNoRule(const Game& game) {
    CellList cells;
    for (const Card* card : game.Table->Cards())
        if (std::none_of(game.Rules.begin(), game.Rules.end(),
                         [&](const auto& rule) { return rule->IsSatisfying(card); }))
            cells.emplace_back(card->X, card->Y);
    return cells;
}

inline int CardCount(const Table& table) {
    int count = 0;
    for (const Card* card : table.Cards()) count += card != nullptr;
    return count;
}

// The first seed whose table, from the game's generation data, names at least `perRule` cards for every
// rule of the stage and leaves at least `spare` cards that no rule names. Draws nothing globally.
inline int SeedFor(const Game& game, int perRule = 1, int spare = 0) {
    const TableGenerationData data = game.GetTableGenerationData();
    auto table = std::make_unique<Table>();
    for (int seed = 1; seed < 10000; ++seed) {
        table->Regenerate(seed, data.Width, data.Height, data.Icons, data.SingleCardSets,
                          data.RandomReplacementChance, data.JumpChance);
        const bool enough = std::all_of(game.Rules.begin(), game.Rules.end(), [&](const auto& rule) {
            return static_cast<int>(NamedBy(*table, *rule).size()) >= perRule;
        });
        if (!enough) continue;
        int unnamed = 0;
        for (const Card* card : table->Cards())
            unnamed += std::none_of(game.Rules.begin(), game.Rules.end(),
                                    [&](const auto& rule) { return rule->IsSatisfying(card); });
        if (unnamed >= spare) return seed;
    }
    throw std::runtime_error("no seed gives the wanted table");
}

// The first seed whose table names a card of the given rule.
inline int SeedNaming(const Game& game, const Rule& rule) {
    const TableGenerationData data = game.GetTableGenerationData();
    for (int seed = 1; seed < 10000; ++seed) {
        auto table = Table::Generate(seed, data.Width, data.Height, data.Icons, data.SingleCardSets,
                                     data.RandomReplacementChance, data.JumpChance);
        if (!NamedBy(*table, rule).empty()) return seed;
    }
    throw std::runtime_error("no seed names a card of " + rule.Name);
}

// NextRound, then a table on which every rule of the stage has a card (and `spare` cards of no rule).
inline void StartRound(Game& game, int spare = 0) {
    game.NextRound();
    game.GenerateTable(SeedFor(game, 1, spare));
}

// Acts correctly on the table's current rule until it moves on: every named card for a click rule, one
// shake or song otherwise.
inline void ClearCurrentRule(Game& game) {
    Rule& rule = *game.CurrentRule();
    if (rule.Action != PlayerAction::Click) {
        game.TryAct(rule.Action, 0, 0);
        return;
    }
    for (const auto& [x, y] : NamedBy(*game.Table, rule)) game.TryAct(PlayerAction::Click, x, y);
}

// Clears rule after rule until the round is no longer played (won, or won the whole game).
inline void WinRound(Game& game) {
    for (int guard = 0; game.State == GameState::Playing; ++guard) {
        if (guard > 100) throw std::runtime_error("the round does not end");
        ClearCurrentRule(game);
    }
}

// Makes `count` wrong clicks on cards that no rule names.
inline void MakeErrors(Game& game, int count) {
    const CellList cells = CellsOfNoRule(game);
    if (static_cast<int>(cells.size()) < count) throw std::runtime_error("not enough cards for wrong acts");
    for (int i = 0; i < count; ++i) {
        const auto [x, y] = cells[static_cast<std::size_t>(i)];
        game.TryAct(PlayerAction::Click, x, y);
    }
}

}  // namespace Maivor::Core::GameTesting
