/*
 * Draws all its random numbers from one file-local state: Range and Value each shape raw 32-bit
 * words from Next, which advances the state and the draw counter together. State, SetState and
 * InitState read or replace the state but leave the counter alone, so DrawCount keeps rising
 * across a restore.
 */
#include "engine/runtime/random.h"

namespace Engine {
namespace {
RandomState g_state = {{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u}};
std::uint64_t g_draws = 0;

constexpr std::uint32_t Rotl(std::uint32_t x, int k) {
    // k must stay within 1 to 31, since a shift by 32 is undefined.
    return (x << k) | (x >> (32 - k));
}
}  // namespace

std::uint32_t Random::Next() {
    auto& s = g_state.S;
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    // Taken before s[1] is mixed below.
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    ++g_draws;
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracting in 64 bits keeps the widest range, INT_MIN to INT_MAX, from overflowing.
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-shift with rejection: unbiased for every span.
    std::uint64_t product = static_cast<std::uint64_t>(Next()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        // Equals 2^32 mod span: for span 6 it is 4, so low values 0 to 3 draw again.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(Next()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

float Random::Value() {
    return static_cast<float>(Next() >> 8) * (1.0f / 16777215.0f);
}

RandomState Random::State() {
    return g_state;
}

void Random::SetState(const RandomState& state) {
    g_state = state;
}

void Random::InitState(std::uint64_t seed) {
    for (auto& word : g_state.S) {
        seed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        word = static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
    }
    if (g_state.S == RandomState{}.S) g_state.S[0] = 1;  // the all-zero state is a fixed point
}

std::uint64_t Random::DrawCount() {
    return g_draws;
}

}  // namespace Engine
