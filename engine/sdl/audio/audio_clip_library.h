#pragma once
// The clips of a folder, by name: every .wav and .ogg file in it, loaded once through the device.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/audio/audio_clip.h"

namespace Engine {

class AudioDevice;

class AudioClipLibrary {
  public:
    // Loads the folder's clips; files that cannot be read are logged and left out. Returns how many loaded.
    int LoadFolder(const AudioDevice& device, const std::string& folder);
    void Add(std::unique_ptr<AudioClip> clip);

    // The clip of that name, or nullptr.
    const AudioClip* Find(std::string_view name) const;
    int Count() const { return static_cast<int>(_clips.size()); }

  private:
    std::vector<std::unique_ptr<AudioClip>> _clips;
};

}  // namespace Engine
