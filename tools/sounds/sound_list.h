#pragma once
// Which sounds the game plays, read from the bundled assets: the menu sounds of the sound configuration,
// the click sounds of the rules, the voices of the characters; plus names asked for on the command line.
#include <string>
#include <vector>

namespace Maivor::Sounds {

struct VoiceName {
    std::string Clip;       // "owl_2"
    std::string Character;  // "owl"
    int Variant = 1;
};

struct SoundList {
    std::vector<std::string> Effects;  // clip names, sorted, no repeats
    std::vector<VoiceName> Voices;
    std::vector<double> GameMusicStartPoints;  // as configured
    double GameMusicRestartPoint = -1;         // as configured; -1 when not given
    std::vector<std::string> Problems;         // files that could not be read
};

// assetsDir may be empty (then only the standard effects and the extra voices are listed).
SoundList ReadSoundList(const std::string& assetsDir, const std::vector<std::string>& extraVoices);

// "owl_2" -> owl, 2; "owl" -> owl, 1 (and the clip is named "owl_1").
VoiceName ParseVoiceName(const std::string& name);

}  // namespace Maivor::Sounds
