#pragma once
// The global random generator (xoshiro128**). Game-flow choices draw from it; their state can be read and
// restored as a whole, so a saved game or a test can put the generator back exactly where it was.
#include <array>
#include <cstdint>

namespace Engine {

struct RandomState {
    std::array<std::uint32_t, 4> S{};
    bool operator==(const RandomState&) const = default;
};

class Random {
  public:
    // Uniform integer in [min, max); min when the range is empty.
    static int Range(int min, int max);
    // Uniform float in [0, 1], both ends included.
    static float Value();

    static RandomState State();
    static void SetState(const RandomState& state);
    // Seeds the whole state from one number (splitmix64 expansion).
    static void InitState(std::uint64_t seed);

    // Number of raw draws since start; lets tests and benchmarks see hidden draws.
    static std::uint64_t DrawCount();

  private:
    static std::uint32_t Next();
};

}  // namespace Engine
