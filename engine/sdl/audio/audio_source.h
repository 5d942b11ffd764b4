#pragma once
// A source plays its clip (once or looped) and any number of one-shots on top, all into one mixer group.
//
// Play starts the clip from the position set with SetTime since the source last played, else from the
// start; on a source that is playing it starts over. Stop ends the clip and the one-shots and puts the
// position back to 0, as does the clip's own end. Pause holds everything where it is; IsPlaying is false
// while paused. Time and SetTime are seconds into the clip.
//
// Sources belong to the renderer (AudioDevice::AddSource); main thread only.
#include <string>

#include "engine/sdl/audio/audio_voice.h"

namespace Engine {

class AudioClip;
class AudioRenderer;

class AudioSource {
  public:
    AudioSource(AudioRenderer& renderer, std::string name, int group);
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const std::string& Name() const { return _name; }
    int Group() const { return _group; }

    // Changing the clip stops the source.
    void SetClip(const AudioClip* clip);
    const AudioClip* Clip() const { return _clip; }
    void SetLoop(bool loop);
    bool Loop() const { return _loop; }
    // Linear volume of this source, 0..1, on top of its group's gain.
    void SetVolume(float volume);
    float Volume() const { return _volume; }

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays the clip once on top of whatever the source plays; volumeScale multiplies the source volume.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);

    bool IsPlaying() const;
    bool IsPaused() const;
    // Playing or paused one-shots started on this source.
    int OneShotsPlaying() const;
    double Time() const;
    // Seeks the clip (clamped to [0, length]); on a stopped source, the next Play starts there.
    void SetTime(double seconds);

  private:
    friend class AudioRenderer;

    AudioRenderer& _renderer;
    std::string _name;
    int _group;
    const AudioClip* _clip = nullptr;
    bool _loop = false;
    float _volume = 1;
    bool _cued = false;  // SetTime since the last Play
    AudioVoice _voice;   // under the renderer's lock
};

}  // namespace Engine
