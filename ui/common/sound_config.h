#pragma once
// SoundConfig: every setting of the game's sounds, read from the configuration asset of that type (kept by
// the asset database as its JSON object). Clips are named here; the sound controller finds them among the
// loaded clips.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/result.h"
#include "ui/common/menu_sound_type.h"

namespace Maivor::Common {

struct MenuSoundInfo {
    MenuSoundType Type = MenuSoundType::NextScreen;
    std::vector<std::string> AudioClips;  // one is chosen at random each time
};

struct SoundConfig {
    float VolumeChangeTime = 0.1f;     // blend into the game-playing mix, and into the game-menu mix from
                                       // anything but the menu
    float StateTransitionTime = 0.8f;  // blend into the menu mix, and into the game-menu mix from the menu
    float GameMusicRestartPoint = 0;   // seconds into the game music where it starts again after its end
    float CharacterSoundDelay = 0.7f;  // first character voice on the screen before a round
    float CharacterSoundRepeatInterval = 8;
    std::vector<float> GameMusicStartPoints;  // candidate positions for starting the game music
    std::vector<MenuSoundInfo> MenuSounds;

    // The first entry of that kind, or nullptr.
    const MenuSoundInfo* Find(MenuSoundType type) const;
};

// Reads the asset's fields; missing optional fields keep their defaults. A field of the wrong kind, an
// unknown menu sound kind or a negative time is an error naming the field.
Base::Result<SoundConfig> ReadSoundConfig(const nlohmann::json& asset);

}  // namespace Maivor::Common
