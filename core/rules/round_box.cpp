/*
 * Chooses the round box that follows the current one, either by a given index or by a random draw.
 */
#include "core/rules/round_box.h"

#include <stdexcept>

#include "engine/runtime/random.h"

namespace Maivor::Core {

RoundBoxChoice RoundBox::GetNext(int index) const {
    int count = 0;
    for (const RoundBox* next : NextRounds) count += next != nullptr;
    // Returning before the draw leaves the global generator untouched when there is nothing to
    // choose.
    if (count == 0) return {nullptr, index};
    if (index == -1) index = Engine::Random::Range(0, count);
    if (index < 0 || index >= count)
        throw std::out_of_range("next round index " + std::to_string(index) + " of " + std::to_string(count) +
                                " in round box " + Name);
    // The index counts present entries only: in {A, null, B}, index 1 gives B.
    int left = index;
    for (const RoundBox* next : NextRounds)
        if (next && left-- == 0) return {next, index};
    return {nullptr, index};
}

}  // namespace Maivor::Core
