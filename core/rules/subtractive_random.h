#pragma once
// The seeded generator every table owns (Knuth's subtractive method). Its exact sequence is part of the
// stored-game contract: a stored seed must rebuild the stored table, draw for draw.
#include <array>
#include <cstdint>

namespace Maivor::Core {

class SubtractiveRandom {
  public:
    explicit SubtractiveRandom(std::int32_t seed = 0) { Seed(seed); }
    void Seed(std::int32_t seed);

    // A fraction in [0, 1).
    double NextDouble() { return RawDraw() * (1.0 / 2147483647.0); }
    // An index in [0, n): one raw draw, also when n is 0.
    std::int32_t Next(std::int32_t minValue, std::int32_t maxValue) {
        return minValue +
               static_cast<std::int32_t>(NextDouble() * (static_cast<std::int64_t>(maxValue) - minValue));
    }
    // A chance test: a fraction below the 32-bit chance taken exactly as a double.
    bool Chance(float chance) { return NextDouble() < static_cast<double>(chance); }

    // Raw draws since seeding; benchmarks report draws per step with it.
    std::uint64_t DrawCount() const { return _draws; }

  private:
    std::int32_t RawDraw() {
        ++_draws;
        if (++_next >= 56) _next = 1;
        if (++_nextp >= 56) _nextp = 1;
        std::int32_t r = static_cast<std::int32_t>(static_cast<std::uint32_t>(_state[_next]) -
                                                   static_cast<std::uint32_t>(_state[_nextp]));
        if (r == 2147483647) {
            r = 2147483646;
        } else if (r < 0) {
            r = static_cast<std::int32_t>(static_cast<std::uint32_t>(r) + 2147483647u);
        }
        _state[_next] = r;
        return r;
    }

    std::array<std::int32_t, 56> _state{};
    int _next = 0;
    int _nextp = 21;
    std::uint64_t _draws = 0;
};

}  // namespace Maivor::Core
