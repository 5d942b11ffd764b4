#include "ui/common/presentation_random.h"

#include <random>

namespace Maivor::Common {
namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator(0x6d6169766f72ULL);
    return generator;
}

}  // namespace

int PresentationRandom::Range(int min, int max) {
    if (max <= min) return min;
    // Modulo of a 64-bit draw: the bias over ranges this small is far below anything audible or visible,
    // and unlike the standard distributions it gives the same sequence with every standard library.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return min + static_cast<int>(Generator()() % span);
}

void PresentationRandom::Seed(std::uint64_t seed) {
    Generator().seed(seed);
}

}  // namespace Maivor::Common
