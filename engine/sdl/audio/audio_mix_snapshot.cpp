/*
 * Lets a snapshot start its own blend by passing itself to its mixer.
 */
#include "engine/sdl/audio/audio_mix_snapshot.h"

#include "engine/sdl/audio/audio_mixer.h"

namespace Engine {

void AudioMixSnapshot::TransitionTo(float seconds) const {
    _mixer->TransitionTo(*this, seconds);
}

}  // namespace Engine
