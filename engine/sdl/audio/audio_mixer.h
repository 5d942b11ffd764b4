#pragma once
// The mixer: a tree of groups under "Master", each with a volume in decibels. A group's heard gain is its
// own gain times its parents'. Volumes come from the snapshot blends (TransitionTo, advanced by Update once
// per frame) unless an exposed parameter overrides them: SetFloat pins a group's volume, ClearFloat hands it
// back to the mix, which kept blending underneath.
//
// Main thread only; the device copies the gains to the renderer once per frame.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/sdl/audio/audio_mix_snapshot.h"

namespace Engine {

class AudioMixer {
  public:
    static constexpr int MasterGroup = 0;
    static constexpr int MaximumGroups = 16;

    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Adds a group under parent; returns its index, or -1 (logged) for a taken name, an unknown parent or
    // a full mixer.
    int AddGroup(std::string name, std::string_view parent = "Master");
    int FindGroup(std::string_view name) const;  // -1 when unknown
    int GroupCount() const { return static_cast<int>(_groups.size()); }
    const std::string& GroupName(int group) const { return _groups.at(group).Name; }

    // Exposes a group's volume under a parameter name.
    bool ExposeVolume(std::string parameter, std::string_view group);
    // Pins the parameter's group at a volume (clamped to [-80, 20] dB); false (logged) for an unknown name.
    bool SetFloat(std::string_view parameter, float decibels);
    // Releases the parameter: the mix decides its group's volume again.
    bool ClearFloat(std::string_view parameter);
    // The parameter's current volume (pinned or mixed); nullopt for an unknown name.
    std::optional<float> GetFloat(std::string_view parameter) const;

    // Adds a preset mix; names of unknown groups are logged and left out.
    AudioMixSnapshot& AddSnapshot(std::string name, std::vector<std::pair<std::string, float>> volumes);
    const AudioMixSnapshot* FindSnapshot(std::string_view name) const;

    // Starts a blend from the current mixed volumes to the snapshot's over seconds (at once when <= 0).
    // A blend under way is replaced, starting from where it had got to.
    void TransitionTo(const AudioMixSnapshot& snapshot, float seconds);
    bool IsTransitioning() const { return _blendDuration > 0; }
    // Moves the blend on by deltaSeconds of real (unscaled) time.
    void Update(float deltaSeconds);

    // The group's volume as heard on its own: pinned, or the mix's.
    float GroupVolume(int group) const;
    // The group's linear gain including its parents'.
    float GroupGain(int group) const;
    // GroupGain of every group, by index, into gains (at least GroupCount() long).
    void Gains(std::span<float> gains) const;

  private:
    struct Group {
        Group(std::string name, int parent) : Name(std::move(name)), Parent(parent) {}
        std::string Name;
        int Parent;
        float Mixed = 0;      // dB, where the blend stands
        float BlendFrom = 0;  // dB
        float BlendTo = 0;    // dB
        std::optional<float> Pinned;
    };

    int ParameterGroup(std::string_view parameter) const;

    std::vector<Group> _groups;
    std::vector<std::pair<std::string, int>> _parameters;
    std::vector<std::unique_ptr<AudioMixSnapshot>> _snapshots;
    float _blendElapsed = 0;
    float _blendDuration = 0;
};

}  // namespace Engine
