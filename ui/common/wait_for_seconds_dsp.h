#pragma once
// A routine wait measured on the audio clock: it keeps waiting while the clock is below the moment it was
// created plus its duration. Music follows the sound actually played, not the frame clock.
//
//   co_await WaitForSecondsDsp(output, clip.Length() - start);
#include "engine/runtime/routine.h"
#include "ui/common/sound_output.h"

namespace Maivor::Common {

inline auto WaitForSecondsDsp(SoundOutput& output, double seconds) {
    const double until = output.DspTime() + seconds;
    return Engine::Until([&output, until] { return output.DspTime() >= until; });
}

}  // namespace Maivor::Common
