#pragma once
// Random choices of the presentation (which clip of a sound, which voice of a character, which colour or
// picture a screen shows): they come from a generator of their own, so they never move the global
// generator whose draws the game flow records and replays.
#include <cstdint>

namespace Maivor::Common {

class PresentationRandom {
  public:
    PresentationRandom() = delete;
    // Uniform integer in [min, max); min when the range is empty.
    static int Range(int min, int max);
    // Starts the sequence over from a seed (tests, and runs started with a seed).
    static void Seed(std::uint64_t seed);
};

}  // namespace Maivor::Common
