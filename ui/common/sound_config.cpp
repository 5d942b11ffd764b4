/*
 * Fills a SoundConfig from JSON, starting with the struct's defaults and overwriting only what the
 * asset holds. The plain times are read first, then the start points, then the menu sounds. The
 * first fault returns an error prefixed with the asset's name, and the partly filled configuration
 * is dropped. Clip names are checked only for being strings, not for naming a clip that exists.
 */
#include "ui/common/sound_config.h"

#include <optional>

#include <nlohmann/json.hpp>

namespace Maivor::Common {
namespace {

// Also called for an asset that is not an object: find then gives end and the fallback name is
// used.
std::string AssetName(const nlohmann::json& asset) {
    const auto name = asset.find("name");
    return name != asset.end() && name->is_string() ? name->get<std::string>() : std::string("SoundConfig");
}

// Reads an optional non-negative number of seconds: none when the field is absent.
Base::Result<std::optional<float>> ReadSeconds(const nlohmann::json& asset, const char* field) {
    const auto found = asset.find(field);
    // An empty optional inside a successful result tells an absent field apart from a faulty one.
    // A field that is present but null fails the number test below.
    if (found == asset.end()) return std::optional<float>{};
    if (!found->is_number()) return Base::Fail(std::string(field) + " must be a number of seconds");
    const float seconds = found->get<float>();
    if (seconds < 0) return Base::Fail(std::string(field) + " must not be negative");
    return std::optional<float>{seconds};
}

}  // namespace

// The pointer leads into MenuSounds and is lost when that list changes or the configuration is
// moved or destroyed.
const MenuSoundInfo* SoundConfig::Find(MenuSoundType type) const {
    for (const auto& info : MenuSounds)
        if (info.Type == type) return &info;
    return nullptr;
}

Base::Result<SoundConfig> ReadSoundConfig(const nlohmann::json& asset) {
    const std::string where = "sound configuration \"" + AssetName(asset) + "\": ";
    if (!asset.is_object()) return Base::Fail(where + "not a JSON object");
    SoundConfig config;
    // Each field name is paired with the address of the member it fills, so a new time setting
    // needs only another pair here.
    for (auto [field, value] : {std::pair{"VolumeChangeTime", &config.VolumeChangeTime},
                                {"StateTransitionTime", &config.StateTransitionTime},
                                {"GameMusicRestartPoint", &config.GameMusicRestartPoint},
                                {"CharacterSoundDelay", &config.CharacterSoundDelay},
                                {"CharacterSoundRepeatInterval", &config.CharacterSoundRepeatInterval}}) {
        const auto seconds = ReadSeconds(asset, field);
        if (!seconds) return Base::Fail(where + seconds.Error());
        // The first star opens the result, the second the optional. With "VolumeChangeTime": 0.5
        // the member becomes 0.5; without the field it stays 0.1.
        if (*seconds) *value = **seconds;
    }
    if (const auto points = asset.find("GameMusicStartPoints"); points != asset.end()) {
        if (!points->is_array()) return Base::Fail(where + "GameMusicStartPoints must be a list of seconds");
        for (const auto& point : *points) {
            if (!point.is_number() || point.get<float>() < 0)
                return Base::Fail(where + "GameMusicStartPoints must hold non-negative seconds");
            config.GameMusicStartPoints.push_back(point.get<float>());
        }
    }
    if (const auto sounds = asset.find("MenuSounds"); sounds != asset.end()) {
        if (!sounds->is_array()) return Base::Fail(where + "MenuSounds must be a list");
        for (const auto& entry : *sounds) {
            const auto type = entry.find("Type");
            // find gives end for an entry that is not an object, so it can run before the
            // is_object test.
            if (!entry.is_object() || type == entry.end() || !type->is_string())
                return Base::Fail(where + "every MenuSounds entry needs a Type");
            const auto kind = ParseMenuSoundType(type->get<std::string>());
            if (!kind)
                return Base::Fail(where + "unknown menu sound Type \"" + type->get<std::string>() + "\"");
            // An entry without AudioClips is kept with an empty list.
            MenuSoundInfo info{*kind, {}};
            if (const auto clips = entry.find("AudioClips"); clips != entry.end()) {
                if (!clips->is_array()) return Base::Fail(where + "AudioClips must be a list of clip names");
                for (const auto& clip : *clips) {
                    if (!clip.is_string())
                        return Base::Fail(where + "AudioClips must be a list of clip names");
                    info.AudioClips.push_back(clip.get<std::string>());
                }
            }
            // Entries of the same kind are all kept in the asset's order; Find returns the first.
            config.MenuSounds.push_back(std::move(info));
        }
    }
    return config;
}

}  // namespace Maivor::Common
