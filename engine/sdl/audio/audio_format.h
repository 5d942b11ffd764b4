#pragma once
// The one format everything is mixed in: 16-bit signed stereo at 44.1 kHz. Clips are converted to it when
// they are loaded, so playing never converts.

namespace Engine {

struct AudioFormat {
    static constexpr int SampleRate = 44100;
    static constexpr int Channels = 2;
};

}  // namespace Engine
