#pragma once
// The mixer's layout read from its configuration asset (type "AudioMixer", kept as JSON): groups under
// Master, the volumes exposed as parameters, the preset mixes, and the sources with the group each plays
// into and the clip it holds.
//
//   { "Groups": [{ "Name": "Music", "Parent": "Master" }, ...],
//     "ExposedVolumes": [{ "Parameter": "MenuMusicVolume", "Group": "MenuMusic" }, ...],
//     "Snapshots": [{ "Name": "Menu", "Volumes": { "Music": -4, ... } }, ...],
//     "Sources": [{ "Name": "MenuMusic", "Group": "MenuMusic", "Clip": "menu_music", "Loop": true }, ...] }
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/result.h"

namespace Engine {
class AudioSource;
class AudioMixSnapshot;
}  // namespace Engine

namespace Maivor::Common {

class SoundOutput;

struct AudioMixerLayout {
    struct Source {
        std::string Name;
        Engine::AudioSource* Audio = nullptr;
    };
    std::vector<Source> Sources;

    // The source of that name, or nullptr.
    Engine::AudioSource* FindSource(std::string_view name) const;
};

// Builds the layout into the output's mixer and renderer. Clips are looked up among the output's loaded
// clips; a clip that is not there leaves its source silent (logged once when any clip was loaded at all).
// A malformed layout is an error that names the faulty entry; nothing is built then.
Base::Result<AudioMixerLayout> BuildAudioMixer(const nlohmann::json& asset, SoundOutput& output);

}  // namespace Maivor::Common
