#pragma once
// One sound being played: a clip, where it stands, and how. A source's own playback is a voice, and so is
// every one-shot it started. Read and written only under the renderer's lock.
#include <cstdint>

namespace Engine {

class AudioClip;
class AudioSource;

struct AudioVoice {
    const AudioClip* Clip = nullptr;
    std::int64_t Frame = 0;
    const AudioSource* Owner = nullptr;
    int Group = 0;
    float Volume = 1;
    bool Loop = false;
    bool Playing = false;
    bool Paused = false;

    bool IsAudible() const { return Playing && !Paused && Clip != nullptr; }
};

}  // namespace Engine
