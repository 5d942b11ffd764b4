/*
 * Fills the generator's 55 working slots from a seed and resets its cursors and draw count. The
 * arithmetic wraps at 32 bits by design, since one differing step would change the later draws.
 */
#include "core/rules/subtractive_random.h"

#include <cstdlib>

namespace Maivor::Core {
namespace {
constexpr std::int32_t Wrap(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}
}  // namespace

void SubtractiveRandom::Seed(std::int32_t seed) {
    // INT32_MIN has no positive counterpart in 32 bits, so abs cannot take it.
    const std::int32_t sub = seed == INT32_MIN ? INT32_MAX : std::abs(seed);
    std::int32_t mj = 161803398 - sub;
    _state[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i from 1 to 54 reaches slots 1 to 54 once each; slot 0
        // stays unused.
        const int ii = (21 * i) % 55;
        _state[ii] = mk;
        mk = Wrap(static_cast<std::int64_t>(mj) - mk);
        if (mk < 0) mk = Wrap(static_cast<std::int64_t>(mk) + INT32_MAX);
        mj = _state[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            _state[i] = Wrap(static_cast<std::int64_t>(_state[i]) - _state[1 + (i + 30) % 55]);
            if (_state[i] < 0) _state[i] = Wrap(static_cast<std::int64_t>(_state[i]) + INT32_MAX);
        }
    }
    // RawDraw advances both cursors before reading, so the first draw combines slots 1 and 22.
    _next = 0;
    _nextp = 21;
    _draws = 0;
}

}  // namespace Maivor::Core
