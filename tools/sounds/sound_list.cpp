/*
 * Builds the list of sounds to make by merging fixed names, names found in the asset JSON and
 * names passed in by the caller. Names gather in sets first, which removes repeats and gives a
 * sorted, repeatable order. A file that fails to open or parse adds a line to Problems and the
 * reading goes on. Voice names are split into character and variant only at the end.
 */
#include "tools/sounds/sound_list.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "tools/sounds/recipes.h"

namespace Maivor::Sounds {
namespace fs = std::filesystem;
namespace {

bool ReadJson(const fs::path& path, nlohmann::json& out, std::vector<std::string>& problems) {
    std::ifstream in(path);
    if (!in) {
        problems.push_back(path.string() + ": cannot be read");
        return false;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which is checked next.
    out = nlohmann::json::parse(in, nullptr, false);
    if (out.is_discarded()) {
        problems.push_back(path.string() + ": not valid JSON");
        return false;
    }
    return true;
}

// Every string in every array under the given key, anywhere in the document.
void CollectStrings(const nlohmann::json& json, const std::string& key, std::set<std::string>& out) {
    // A matching array is taken as a leaf: its strings are kept and anything nested in it is not
    // searched. A matching key with another kind of value is searched like any other.
    if (json.is_object()) {
        for (const auto& [name, value] : json.items()) {
            if (name == key && value.is_array()) {
                for (const auto& item : value)
                    if (item.is_string()) out.insert(item.get<std::string>());
            } else {
                CollectStrings(value, key, out);
            }
        }
    } else if (json.is_array()) {
        for (const auto& item : json) CollectStrings(item, key, out);
    }
}

std::vector<fs::path> JsonFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // With the error code passed in, a missing folder gives an empty list instead of an exception,
    // and no problem is recorded.
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the order of reported problems stable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

VoiceName ParseVoiceName(const std::string& name) {
    const auto separator = name.rfind('_');
    // Only digits after the last underscore count as a variant, so "red_owl_2" is red_owl, 2,
    // while "red_owl" and "owl_" are whole names with variant 1.
    if (separator != std::string::npos && separator + 1 < name.size() &&
        std::all_of(name.begin() + separator + 1, name.end(),
                    [](unsigned char c) { return std::isdigit(c); })) {
        std::string character = name.substr(0, separator);
        std::transform(character.begin(), character.end(), character.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The clip keeps its original spelling while the character is lowered. Variant 0 is raised
        // to 1, but the clip name still ends in 0.
        return {name, character, std::max(1, std::stoi(name.substr(separator + 1)))};
    }
    std::string character = name;
    std::transform(character.begin(), character.end(), character.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return {name + "_1", character, 1};
}

SoundList ReadSoundList(const std::string& assetsDir, const std::vector<std::string>& extraVoices) {
    SoundList list;
    std::set<std::string> effects;
    for (auto& name : StandardEffects()) effects.insert(name);
    std::set<std::string> voices;

    if (!assetsDir.empty()) {
        const fs::path assets(assetsDir);
        nlohmann::json config;
        if (ReadJson(assets / "sounds" / "sound_config.json", config, list.Problems)) {
            CollectStrings(config, "AudioClips", effects);
            // The type checks come before each read because get would throw on a value of another
            // type. Items that aren't numbers are skipped.
            if (config.contains("GameMusicStartPoints") && config["GameMusicStartPoints"].is_array())
                for (const auto& point : config["GameMusicStartPoints"])
                    if (point.is_number()) list.GameMusicStartPoints.push_back(point.get<double>());
            if (config.contains("GameMusicRestartPoint") && config["GameMusicRestartPoint"].is_number())
                list.GameMusicRestartPoint = config["GameMusicRestartPoint"].get<double>();
        }
        for (const auto& file : JsonFiles(assets / "rules")) {
            nlohmann::json rules;
            if (ReadJson(file, rules, list.Problems)) CollectStrings(rules, "ClickSounds", effects);
        }
        for (const auto& file : JsonFiles(assets / "icons")) {
            nlohmann::json icon;
            if (ReadJson(file, icon, list.Problems)) CollectStrings(icon, "CharacterSounds", voices);
        }
    }
    for (const auto& name : extraVoices) {
        if (name.empty()) continue;
        const auto parsed = ParseVoiceName(name);
        // Parsing leaves the clip unchanged only when the name already carries a number.
        if (parsed.Clip == name) {
            voices.insert(name);
        } else {  // a bare character name: two voices
            voices.insert(parsed.Character + "_1");
            voices.insert(parsed.Character + "_2");
        }
    }
    list.Effects.assign(effects.begin(), effects.end());
    for (const auto& clip : voices) {
        auto parsed = ParseVoiceName(clip);
        // Parsing adds "_1" to a name without a number, so the clip is set back to the exact name
        // the assets use.
        parsed.Clip = clip;
        list.Voices.push_back(parsed);
    }
    return list;
}

}  // namespace Maivor::Sounds
