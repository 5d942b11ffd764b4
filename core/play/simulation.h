#pragma once
// Headless play for tools and tests: a greedy player and the steps of one round as the screens take them
// (search a seed, build the table, act until the round ends).
#include <cstdint>
#include <vector>

#include "core/play/game.h"
#include "core/rules/subtractive_random.h"
#include "core/rules/table_generator.h"
#include "engine/runtime/scene.h"

namespace Maivor::Core {

// Acts on the table's current rule: taps a card that satisfies it (or shakes or sings when the rule asks
// for that), and with the misclick chance taps a card that does not. Its choices come from its own
// generator, so misclicks do not change the game's draws.
class GreedyPlayer {
  public:
    GreedyPlayer(std::int32_t seed, double misclick) : _random(seed), _misclick(misclick) {}
    GameActResult Act(Game& game);

  private:
    SubtractiveRandom _random;
    double _misclick;
    std::vector<const Card*> _right, _wrong;
};

struct SimulationTiming {
    float FrameTime = 1.0f / 30.0f;
    float MaxSearchTime = 3.0f;  // the pre-level screen waits at most this long for the search
    float ThinkTime = 0.5f;      // seconds the player takes for one act
};

// Restarts the search for the game's prepared round and steps frames until it accepts a seed or the
// search time is up; the seed to build the table from.
std::int32_t SearchSeed(Engine::Scene& scene, TableGenerator& generator, const SimulationTiming& timing = {});
// Lets time pass and acts until the round is no longer being played.
void PlayRound(Game& game, GreedyPlayer& player, const SimulationTiming& timing = {});

}  // namespace Maivor::Core
