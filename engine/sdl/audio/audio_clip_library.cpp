/*
 * Fills the library by running each sound file of a folder through the device and keeping the
 * clips that decode. Names are unique because Add turns away a second clip of the same name, so
 * Find can stop at its first match.
 */
#include "engine/sdl/audio/audio_clip_library.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/runtime/log.h"
#include "engine/sdl/audio/audio_device.h"

namespace Engine {

int AudioClipLibrary::LoadFolder(const AudioDevice& device, const std::string& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".wav" || extension == ".ogg"))
            files.push_back(entry.path());
    }
    if (error) {
        Log::Error("Audio: cannot read the sound folder \"" + folder + "\": " + error.message());
        return 0;
    }
    // Directory order is unspecified, so sorting decides which of two same-named files Add keeps:
    // "step.ogg" comes before "step.wav" and wins if it loads.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& file : files) {
        if (auto clip = device.LoadClip(file.string())) {
            Add(std::move(clip));
            ++loaded;
        }
    }
    return loaded;
}

void AudioClipLibrary::Add(std::unique_ptr<AudioClip> clip) {
    auto same = std::find_if(_clips.begin(), _clips.end(),
                             [&](const auto& existing) { return existing->Name() == clip->Name(); });
    if (same != _clips.end()) {
        Log::Warning("Audio: clip \"" + clip->Name() + "\" is there twice; the first one is kept");
        return;
    }
    _clips.push_back(std::move(clip));
}

// The pointer stays valid while clips are added, since a growing vector moves only the owning
// pointers.
const AudioClip* AudioClipLibrary::Find(std::string_view name) const {
    for (const auto& clip : _clips)
        if (clip->Name() == name) return clip.get();
    return nullptr;
}

}  // namespace Engine
