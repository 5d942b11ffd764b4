/*
 * Works in two passes over the asset's JSON. The first copies the four lists into plain entries
 * and stops at the first field of the wrong shape, before the mixer is touched. The second applies
 * the entries in a fixed order: groups, exposed volumes and snapshots, then sources, because later
 * steps refer to groups by name. The result pairs each source's name with a pointer to the source
 * added to the output, so it is of use only while the output keeps those sources.
 */
#include "ui/common/audio_mixer_layout.h"

#include <nlohmann/json.hpp>

#include "engine/runtime/log.h"
#include "engine/sdl/audio/audio_source.h"
#include "ui/common/sound_output.h"

namespace Maivor::Common {
namespace {

// Parsed entries own copies of their text, so the second pass no longer reads the JSON.
struct GroupEntry {
    std::string Name, Parent;
};
struct ExposedEntry {
    std::string Parameter, Group;
};
struct SnapshotEntry {
    std::string Name;
    std::vector<std::pair<std::string, float>> Volumes;
};
// An empty Clip means that the asset names none.
struct SourceEntry {
    std::string Name, Group, Clip;
    bool Loop = false;
};

// Fetches an optional list. An absent field gives nullptr and no fault. A field of another kind
// sets fault but still returns a pointer, so callers must test both before they iterate.
const nlohmann::json* List(const nlohmann::json& asset, const char* field, std::string& fault) {
    const auto found = asset.find(field);
    if (found == asset.end()) return nullptr;
    if (!found->is_array()) fault = std::string(field) + " must be a list";
    return &*found;
}

// Returns the fault as text, empty when all is well. An optional field that is absent or null
// leaves value untouched, so a default put there beforehand survives. Only a required field
// rejects an empty string: "Clip": "" passes and counts as no clip. An entry that is not an object
// has no fields to find, so it is reported as missing its first required one.
std::string Text(const nlohmann::json& entry, const char* field, bool required, std::string& value) {
    const auto found = entry.find(field);
    if (found == entry.end() || found->is_null()) return required ? std::string(field) + " is missing" : "";
    if (!found->is_string() || (required && found->get<std::string>().empty()))
        return std::string(field) + " must be a name";
    value = found->get<std::string>();
    return {};
}

}  // namespace

// If two sources share a name, the one listed first in the asset is found.
Engine::AudioSource* AudioMixerLayout::FindSource(std::string_view name) const {
    for (const auto& source : Sources)
        if (source.Name == name) return source.Audio;
    return nullptr;
}

Base::Result<AudioMixerLayout> BuildAudioMixer(const nlohmann::json& asset, SoundOutput& output) {
    // The prefix of every error is built before the object test, so a non-object still gets a
    // message, under the name "?".
    const auto nameField = asset.is_object() ? asset.find("name") : asset.end();
    const std::string where = "audio mixer \"" +
                              (asset.is_object() && nameField != asset.end() && nameField->is_string()
                                   ? nameField->get<std::string>()
                                   : std::string("?")) +
                              "\": ";
    if (!asset.is_object()) return Base::Fail(where + "not a JSON object");

    // Read everything first, so a faulty layout builds nothing.
    std::string fault;
    std::vector<GroupEntry> groups;
    if (const auto* list = List(asset, "Groups", fault); list && fault.empty()) {
        for (const auto& entry : *list) {
            // The parent is preset because Text leaves it alone when absent: { "Name": "Music" }
            // becomes group Music under Master.
            GroupEntry group{{}, "Master"};
            // The break leaves the fault set, and each later list is read only while the fault is
            // empty, so the first one found is the one reported.
            if (fault = Text(entry, "Name", true, group.Name); !fault.empty()) break;
            if (fault = Text(entry, "Parent", false, group.Parent); !fault.empty()) break;
            groups.push_back(std::move(group));
        }
    }
    std::vector<ExposedEntry> exposed;
    // List is not even called after an earlier fault, since it could overwrite that message.
    if (const auto* list = fault.empty() ? List(asset, "ExposedVolumes", fault) : nullptr;
        list && fault.empty()) {
        for (const auto& entry : *list) {
            ExposedEntry parameter;
            if (fault = Text(entry, "Parameter", true, parameter.Parameter); !fault.empty()) break;
            if (fault = Text(entry, "Group", true, parameter.Group); !fault.empty()) break;
            exposed.push_back(std::move(parameter));
        }
    }
    std::vector<SnapshotEntry> snapshots;
    if (const auto* list = fault.empty() ? List(asset, "Snapshots", fault) : nullptr; list && fault.empty()) {
        for (const auto& entry : *list) {
            SnapshotEntry snapshot;
            if (fault = Text(entry, "Name", true, snapshot.Name); !fault.empty()) break;
            const auto volumes = entry.find("Volumes");
            // Volumes is required, but an empty object passes and gives a snapshot without
            // volumes.
            if (volumes == entry.end() || !volumes->is_object()) {
                fault = "snapshot \"" + snapshot.Name + "\" needs Volumes: group name to decibels";
                break;
            }
            for (const auto& [group, decibels] : volumes->items()) {
                if (!decibels.is_number()) {
                    fault =
                        "snapshot \"" + snapshot.Name + "\": the volume of " + group + " must be decibels";
                    break;
                }
                snapshot.Volumes.emplace_back(group, decibels.get<float>());
            }
            // The break above leaves only the loop over volumes; this one ends the loop over
            // snapshots, so the faulty snapshot is not kept.
            if (!fault.empty()) break;
            snapshots.push_back(std::move(snapshot));
        }
    }
    std::vector<SourceEntry> sources;
    if (const auto* list = fault.empty() ? List(asset, "Sources", fault) : nullptr; list && fault.empty()) {
        for (const auto& entry : *list) {
            SourceEntry source;
            if (fault = Text(entry, "Name", true, source.Name); !fault.empty()) break;
            if (fault = Text(entry, "Group", true, source.Group); !fault.empty()) break;
            if (fault = Text(entry, "Clip", false, source.Clip); !fault.empty()) break;
            // Unlike the text fields, a null Loop is a fault; only an absent one means false.
            if (const auto loop = entry.find("Loop"); loop != entry.end()) {
                if (!loop->is_boolean()) {
                    fault = "Loop of source \"" + source.Name + "\" must be true or false";
                    break;
                }
                source.Loop = loop->get<bool>();
            }
            sources.push_back(std::move(source));
        }
    }
    if (!fault.empty()) return Base::Fail(where + fault);

    auto& mixer = output.Mixer();
    // Groups are added in the asset's order and come first, since exposed volumes and sources name
    // them. A negative result from AddGroup ends the build.
    for (const auto& group : groups)
        if (mixer.AddGroup(group.Name, group.Parent) < 0)
            return Base::Fail(where + "group \"" + group.Name + "\" cannot be added (see the log)");
    for (const auto& parameter : exposed)
        if (!mixer.ExposeVolume(parameter.Parameter, parameter.Group))
            return Base::Fail(where + "parameter \"" + parameter.Parameter + "\" names an unknown group");
    // The volumes are moved out, so the snapshots list must not be read after this loop.
    for (auto& snapshot : snapshots) mixer.AddSnapshot(snapshot.Name, std::move(snapshot.Volumes));

    AudioMixerLayout layout;
    // With no clips loaded at all, every named clip would be missed and a warning for each would
    // say nothing new.
    const bool clipsLoaded = output.Clips().Count() > 0;
    for (const auto& source : sources) {
        auto& audio = output.AddSource(source.Name, source.Group);
        audio.SetLoop(source.Loop);
        // A source without a clip is still added and listed, so FindSource finds it and one-shot
        // sounds can use it.
        if (!source.Clip.empty()) {
            if (const auto* clip = output.Clips().Find(source.Clip))
                audio.SetClip(clip);
            else if (clipsLoaded)
                Engine::Log::Warning("Audio: source \"" + source.Name + "\" plays clip \"" + source.Clip +
                                     "\", which is not among the sounds; it stays silent");
        }
        layout.Sources.push_back({source.Name, &audio});
    }
    return layout;
}

}  // namespace Maivor::Common
