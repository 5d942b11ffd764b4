/*
 * Plays rounds without screens: scene frames are stepped while a seed search runs, and later game
 * time alternates with single acts of a greedy player until the round stops. The table must exist
 * before the first act.
 */
#include "core/play/simulation.h"

namespace Maivor::Core {

GameActResult GreedyPlayer::Act(Game& game) {
    Table& table = *game.Table;
    const Rule& rule = *table.GetRule();
    _right.clear();
    _wrong.clear();
    for (const Card* card : table.Cards()) (rule.IsSatisfying(card) ? _right : _wrong).push_back(card);
    // The chance is drawn before the look at the wrong cards, so each act spends this draw.
    const bool misclick = _random.NextDouble() < _misclick && !_wrong.empty();
    if (!misclick && rule.Action != PlayerAction::Click) return game.TryAct(rule.Action, 0, 0);
    const auto& pool = misclick ? _wrong : _right;
    if (pool.empty()) return game.TryAct(PlayerAction::Click, 0, 0);
    const Card* card = pool[static_cast<std::size_t>(_random.Next(0, static_cast<int>(pool.size())))];
    return game.TryAct(PlayerAction::Click, card->X, card->Y);
}

std::int32_t SearchSeed(Engine::Scene& scene, TableGenerator& generator, const SimulationTiming& timing) {
    generator.Restart(false);
    generator.SetUseMaximumTime(true);
    // Counts simulated frame time, not real time; the defaults give about 90 frames (3 / (1/30)).
    for (float waited = 0; !generator.BestSeedFound() && waited < timing.MaxSearchTime;
         waited += timing.FrameTime)
        scene.Frame();
    return generator.BestSeed();
}

void PlayRound(Game& game, GreedyPlayer& player, const SimulationTiming& timing) {
    while (game.State == GameState::Playing) {
        game.Update(timing.ThinkTime);
        // Passing time can itself end the round.
        if (game.State != GameState::Playing) break;
        player.Act(game);
    }
}

}  // namespace Maivor::Core
