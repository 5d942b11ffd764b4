/*
 * Keeps two volumes per group, the blended one and an optional pin, and turns them into linear
 * gains. TransitionTo sets the end points of a blend, Update moves every group's blended volume
 * along between them, and GroupVolume prefers the pin when there is one. Parameters and snapshots
 * refer to groups by index; that works because groups are only ever appended, so an index keeps
 * its meaning.
 */
#include "engine/sdl/audio/audio_mixer.h"

#include "engine/runtime/log.h"
#include "engine/sdl/audio/audio_gain.h"

namespace Engine {

AudioMixer::AudioMixer() {
    // Lands at index 0, which MasterGroup relies on; parent -1 ends the walk up the tree in
    // GroupGain.
    _groups.emplace_back("Master", -1);
}

int AudioMixer::AddGroup(std::string name, std::string_view parent) {
    if (FindGroup(name) >= 0) {
        Log::Error("Audio mixer: group \"" + name + "\" exists already");
        return -1;
    }
    // The parent must exist already, so its index is lower than the new group's; Gains depends on
    // that order.
    const int parentIndex = FindGroup(parent);
    if (parentIndex < 0) {
        Log::Error("Audio mixer: unknown parent group \"" + std::string(parent) + "\" of \"" + name + "\"");
        return -1;
    }
    if (GroupCount() >= MaximumGroups) {
        Log::Error("Audio mixer: no room for group \"" + name + "\"");
        return -1;
    }
    _groups.emplace_back(std::move(name), parentIndex);
    return GroupCount() - 1;
}

int AudioMixer::FindGroup(std::string_view name) const {
    for (int i = 0; i < GroupCount(); ++i)
        if (_groups[i].Name == name) return i;
    return -1;
}

bool AudioMixer::ExposeVolume(std::string parameter, std::string_view group) {
    const int index = FindGroup(group);
    if (index < 0 || ParameterGroup(parameter) >= 0) {
        Log::Error("Audio mixer: cannot expose \"" + parameter + "\" for group \"" + std::string(group) +
                   "\"");
        return false;
    }
    _parameters.emplace_back(std::move(parameter), index);
    return true;
}

int AudioMixer::ParameterGroup(std::string_view parameter) const {
    for (const auto& [name, group] : _parameters)
        if (name == parameter) return group;
    return -1;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const int group = ParameterGroup(parameter);
    if (group < 0) {
        Log::Error("Audio mixer: unknown parameter \"" + std::string(parameter) + "\"");
        return false;
    }
    _groups[group].Pinned = ClampDecibels(decibels);
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    const int group = ParameterGroup(parameter);
    if (group < 0) {
        Log::Error("Audio mixer: unknown parameter \"" + std::string(parameter) + "\"");
        return false;
    }
    _groups[group].Pinned.reset();
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    const int group = ParameterGroup(parameter);
    if (group < 0) return std::nullopt;
    return GroupVolume(group);
}

AudioMixSnapshot& AudioMixer::AddSnapshot(std::string name,
                                          std::vector<std::pair<std::string, float>> volumes) {
    std::vector<AudioMixSnapshot::GroupVolume> known;
    for (const auto& [group, decibels] : volumes) {
        const int index = FindGroup(group);
        if (index < 0) {
            Log::Error("Audio mixer: snapshot \"" + name + "\" names unknown group \"" + group + "\"");
            continue;
        }
        known.push_back({index, ClampDecibels(decibels)});
    }
    // Held by pointer, so the returned reference stays valid when later snapshots make the vector
    // grow.
    _snapshots.push_back(std::make_unique<AudioMixSnapshot>(*this, std::move(name), std::move(known)));
    return *_snapshots.back();
}

const AudioMixSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (const auto& snapshot : _snapshots)
        if (snapshot->Name() == name) return snapshot.get();
    return nullptr;
}

void AudioMixer::TransitionTo(const AudioMixSnapshot& snapshot, float seconds) {
    // Every group first gets both ends set to where it stands, so groups the snapshot leaves out
    // blend from a volume to itself and do not move.
    for (auto& group : _groups) group.BlendFrom = group.BlendTo = group.Mixed;
    for (const auto& volume : snapshot.Volumes()) _groups[volume.Group].BlendTo = volume.Decibels;
    _blendElapsed = 0;
    _blendDuration = seconds > 0 ? seconds : 0;  // also NaN
    if (_blendDuration == 0)
        for (auto& group : _groups) group.Mixed = group.BlendTo;
}

void AudioMixer::Update(float deltaSeconds) {
    if (!IsTransitioning()) return;
    if (deltaSeconds > 0) _blendElapsed += deltaSeconds;
    // Half a second into a two-second blend from -80 to 0 dB, progress is 0.25 and the volume -60
    // dB. The duration is not 0 here, as IsTransitioning has just checked.
    const float progress = _blendElapsed / _blendDuration;
    for (auto& group : _groups) group.Mixed = BlendDecibels(group.BlendFrom, group.BlendTo, progress);
    // BlendDecibels has returned the exact target by now, so ending the blend leaves no rounding
    // error behind.
    if (progress >= 1) _blendDuration = 0;
}

float AudioMixer::GroupVolume(int group) const {
    const auto& g = _groups.at(group);
    return g.Pinned ? *g.Pinned : g.Mixed;
}

float AudioMixer::GroupGain(int group) const {
    float gain = 1;
    // Gains multiply up the tree: a group at -20 dB under a Master at -20 dB is heard at 0.1 * 0.1
    // = 0.01.
    for (int g = group; g >= 0; g = _groups[g].Parent) gain *= DecibelsToGain(GroupVolume(g));
    return gain;
}

void AudioMixer::Gains(std::span<float> gains) const {
    // Parents come before their children, so one pass suffices.
    for (int g = 0; g < GroupCount() && g < static_cast<int>(gains.size()); ++g) {
        const float own = DecibelsToGain(GroupVolume(g));
        gains[g] = _groups[g].Parent < 0 ? own : own * gains[_groups[g].Parent];
    }
}

}  // namespace Engine
