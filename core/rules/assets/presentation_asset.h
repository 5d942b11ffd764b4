#pragma once
// A configuration asset of the presentation layer (sound configuration, mixer layout): kept as its JSON
// object for the layer that reads it, which checks its own fields. Only that layer's readers include this
// header, so the asset database's users do not compile the JSON library.
#include <string>

#include <nlohmann/json.hpp>

namespace Maivor::Core {

struct PresentationAsset {
    std::string Name;
    std::string Type;  // "SoundConfig" or "AudioMixer"
    nlohmann::json Json;
};

}  // namespace Maivor::Core
