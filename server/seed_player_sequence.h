#pragma once
// The generated players of load tests: a score below 10,000,000 and a time within the ten days before
// now for each, from a fixed seed, so every store seeded with the same seed holds the same boards.
#include <cstdint>

namespace Maivor::Server {

class SeedPlayerSequence {
  public:
    struct Player {
        std::int64_t Score = 0;
        std::int64_t Ticks = 0;
    };

    SeedPlayerSequence(std::uint64_t seed, std::int64_t nowTicks) : _state(seed), _now(nowTicks) {}

    Player Next() {
        Player player;
        player.Score = static_cast<std::int64_t>(Draw() % 10'000'000);
        player.Ticks = _now - static_cast<std::int64_t>(Draw() % 864'000'000'000ull);
        return player;
    }

  private:
    // splitmix64
    std::uint64_t Draw() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t _state;
    std::int64_t _now;
};

}  // namespace Maivor::Server
