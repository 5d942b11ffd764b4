// maivor-sounds: synthesises every sound the game plays into a folder, as 16-bit WAV files at 44.1 kHz,
// and writes sounds.json there: each clip's length, and the music's bar length, start points and restart
// point. The build runs it once (assets/sounds/CMakeLists.txt); it takes well under a second.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sounds/recipes.h"
#include "tools/sounds/sound_list.h"
#include "tools/sounds/wav_file.h"

namespace fs = std::filesystem;
using namespace Maivor::Sounds;

namespace {

constexpr const char* Usage =
    "usage: maivor-sounds --out DIR [--assets DIR] [--voices NAME,NAME...]\n"
    "  --out DIR      folder to write the WAV files and sounds.json into (created)\n"
    "  --assets DIR   the game's assets: click sounds of the rules, character voices of the icons,\n"
    "                 menu sounds and music points of sounds/sound_config.json\n"
    "  --voices LIST  more voices: clip names (\"dog_3\") or character names (\"dog\": dog_1 and dog_2)\n";

// Empty items are dropped: "dog,,cat," gives dog and cat, and an empty text gives no items.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

// Measures the distance to the nearest bar line in seconds, not in bars, so the 2 ms tolerance
// does not depend on the tempo. With bars of 2 s, 4.001 passes and 4.003 does not. The end of the
// clip itself is outside the range.
bool OnBarLine(double seconds, const Music& music) {
    const double bars = seconds / music.BarSeconds;
    return seconds >= 0 && seconds < music.Clip.Seconds() &&
           std::abs(bars - std::round(bars)) * music.BarSeconds < 0.002;
}

}  // namespace

// Returns 2 for a wrong command line and 1 for a failed run. After the folder exists, problems are
// counted instead of ending the run, so one run reports as many as it can.
int main(int argc, char** argv) {
    std::string out, assets;
    std::vector<std::string> extraVoices;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option at the very end has no value and falls through to the usage text. A repeated
        // --out or --assets replaces the earlier one, while repeated --voices add up.
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue)
            out = argv[++i];
        else if (arg == "--assets" && hasValue)
            assets = argv[++i];
        else if (arg == "--voices" && hasValue) {
            for (auto& name : SplitList(argv[++i])) extraVoices.push_back(name);
        } else {
            std::fputs(Usage, stderr);
            return 2;
        }
    }
    if (out.empty()) {
        std::fputs(Usage, stderr);
        return 2;
    }
    std::error_code error;
    // A folder that already exists is not an error here, so the program can run again over its own
    // output.
    fs::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "maivor-sounds: cannot create %s: %s\n", out.c_str(), error.message().c_str());
        return 1;
    }

    const SoundList list = ReadSoundList(assets, extraVoices);
    int failures = 0;
    for (const auto& problem : list.Problems) {
        std::fprintf(stderr, "maivor-sounds: error: %s\n", problem.c_str());
        ++failures;
    }
    nlohmann::json manifest = {{"SampleRate", SampleRate}, {"Clips", nlohmann::json::object()}};
    // Clips go through here to reach the manifest, so a file that could not be written is counted
    // as a failure and gets no entry.
    auto write = [&](const std::string& name, const Sound& sound) {
        const std::string path = (fs::path(out) / (name + ".wav")).string();
        if (!WriteWav(path, sound)) {
            std::fprintf(stderr, "maivor-sounds: error: cannot write %s\n", path.c_str());
            ++failures;
            return;
        }
        // Rounded to whole milliseconds: 0.12345 s is stored as 0.123.
        manifest["Clips"][name] = std::round(sound.Seconds() * 1000) / 1000;
    };

    for (const auto& name : list.Effects) {
        auto sound = MakeEffect(name);
        if (!sound) {
            std::fprintf(stderr, "maivor-sounds: warning: no recipe for \"%s\"; it is made as a pop\n",
                         name.c_str());
            // The hash picks pop1 to pop4 from the name, so one unknown sound keeps its pop within
            // a run and different ones tend to differ. MakeEffect knows these names, so the sound
            // is set when it is written below. This is a warning and does not fail the run.
            sound = MakeEffect("pop" + std::to_string(std::hash<std::string>{}(name) % 4 + 1));
        }
        write(name, *sound);
    }
    for (const auto& voice : list.Voices) write(voice.Clip, MakeVoice(voice.Character, voice.Variant));

    const Music menu = MakeMenuMusic();
    const Music game = MakeGameMusic();
    write("menu_music", menu.Clip);
    write("game_music", game.Clip);
    manifest["GameMusic"] = {{"BarSeconds", game.BarSeconds},
                             {"StartPoints", game.StartPoints},
                             {"RestartPoint", game.RestartPoint}};
    // The menu music simply loops, so it gets no start or restart points.
    manifest["MenuMusic"] = {{"BarSeconds", menu.BarSeconds}, {"Loops", true}};

    // The configuration names the points in seconds; they have to stay on this music's bar lines.
    if (!assets.empty()) {
        // The points have to fit the music as it was just made, not a stored copy, so a change of
        // tempo or length in the recipe can fail this check. An empty list of start points fails
        // too. Without --assets there is no configuration to compare.
        bool pointsFit = list.GameMusicRestartPoint >= 0 && OnBarLine(list.GameMusicRestartPoint, game) &&
                         !list.GameMusicStartPoints.empty();
        for (double point : list.GameMusicStartPoints) pointsFit = pointsFit && OnBarLine(point, game);
        if (!pointsFit) {
            std::string points;
            // Lists the points the music itself offers, so the message gives values that can be
            // put into the configuration.
            for (double point : game.StartPoints)
                points += (points.empty() ? "" : ", ") + std::to_string(point);
            std::fprintf(
                stderr,
                "maivor-sounds: error: the game music points of sounds/sound_config.json are not on its bar "
                "lines; start points could be [%s], restart point %f\n",
                points.c_str(), game.RestartPoint);
            ++failures;
        }
    }

    // sounds.json is the build's mark that the folder is complete: written only when nothing failed.
    const fs::path manifestPath = fs::path(out) / "sounds.json";
    if (failures > 0) {
        // Removes the file an earlier good run may have left, which would otherwise mark this
        // failed folder as complete. If there is none, the error_code overload lets the program go
        // on to return 1.
        fs::remove(manifestPath, error);
        return 1;
    }
    std::ofstream(manifestPath) << manifest.dump(2) << "\n";
    std::printf("maivor-sounds: %zu sounds in %s\n", manifest["Clips"].size(), out.c_str());
    return 0;
}
