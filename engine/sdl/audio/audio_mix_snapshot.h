#pragma once
// A preset mix: the volumes of some mixer groups. TransitionTo blends the mixer from wherever it stands to
// these volumes over a time; groups the snapshot does not name keep their volume.
#include <string>
#include <vector>

namespace Engine {

class AudioMixer;

class AudioMixSnapshot {
  public:
    struct GroupVolume {
        int Group;
        float Decibels;
    };

    AudioMixSnapshot(AudioMixer& mixer, std::string name, std::vector<GroupVolume> volumes)
        : _mixer(&mixer), _name(std::move(name)), _volumes(std::move(volumes)) {}

    const std::string& Name() const { return _name; }
    const std::vector<GroupVolume>& Volumes() const { return _volumes; }
    void TransitionTo(float seconds) const;

  private:
    AudioMixer* _mixer;
    std::string _name;
    std::vector<GroupVolume> _volumes;
};

}  // namespace Engine
