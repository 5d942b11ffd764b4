#include "shared/wire_keys.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/runtime/share_dir.h"

namespace Ostrane {

std::optional<std::string> PassPhraseFormError(std::string_view passPhrase) {
    if (passPhrase.size() != 29) return "the message pass phrase must have 29 characters";
    for (const char c : passPhrase)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return "the message pass phrase may hold only upper-case letters A-Z and digits";
    return std::nullopt;
}

std::optional<std::string> ScrambleKeyFormError(std::string_view scrambleKey) {
    constexpr std::string_view Shape = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    bool good = scrambleKey.size() == Shape.size();
    for (std::size_t i = 0; good && i < Shape.size(); ++i) {
        const char c = scrambleKey[i];
        good = Shape[i] == '-' ? c == '-' : ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    }
    if (!good) return "the scrambling key must be a GUID's text: 8-4-4-4-12 lower-case hexadecimal digits";
    return std::nullopt;
}

std::filesystem::path DefaultSettingsFile() {
    return Engine::ShareDir() / "settings" / "dev.json";
}

namespace {

std::string Checked(WireKeysResult& result) {
    if (const auto fault = PassPhraseFormError(result.Keys.PassPhrase)) return *fault;
    if (const auto fault = ScrambleKeyFormError(result.Keys.ScrambleKey)) return *fault;
    return {};
}

std::optional<std::string> TakeValue(std::vector<std::string>& args, std::string_view name,
                                     std::string* error) {
    std::optional<std::string> value;
    for (auto it = args.begin(); it != args.end();) {
        if (*it == "--") break;
        if (*it != name) {
            ++it;
            continue;
        }
        if (it + 1 == args.end()) {
            *error = std::string(name) + " needs a value";
            args.erase(it);
            return std::nullopt;
        }
        value = *(it + 1);
        it = args.erase(it, it + 2);
    }
    return value;
}

}  // namespace

WireKeysResult ReadWireKeys(const std::filesystem::path& settingsFile) {
    WireKeysResult result;
    std::ifstream in(settingsFile, std::ios::binary);
    if (!in) {
        result.Error = "cannot read the settings file " + settingsFile.string();
        return result;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        result.Error = "the settings file " + settingsFile.string() + " is not a JSON object";
        return result;
    }
    for (const auto& [member, target] : {std::pair{"MessagePassPhrase", &result.Keys.PassPhrase},
                                         std::pair{"ScrambleKey", &result.Keys.ScrambleKey}}) {
        const auto it = json.find(member);
        if (it == json.end() || !it->is_string()) {
            result.Error = "the settings file " + settingsFile.string() + " has no text \"" + member + "\"";
            return result;
        }
        *target = it->get<std::string>();
    }
    if (std::string fault = Checked(result); !fault.empty())
        result.Error = "in the settings file " + settingsFile.string() + ": " + fault;
    return result;
}

WireKeysResult ResolveWireKeys(std::vector<std::string>& args) {
    WireKeysResult result;
    const auto settings = TakeValue(args, "--settings", &result.Error);
    const auto passPhrase = TakeValue(args, "--pass-phrase", &result.Error);
    const auto scrambleKey = TakeValue(args, "--scramble-key", &result.Error);
    if (!result.Error.empty()) return result;
    if (settings || !passPhrase || !scrambleKey) {
        // A broken file is an error even when the command line replaces one of its keys.
        result = ReadWireKeys(settings ? std::filesystem::path(*settings) : DefaultSettingsFile());
        if (!result.Ok()) return result;
    }
    if (passPhrase) result.Keys.PassPhrase = *passPhrase;
    if (scrambleKey) result.Keys.ScrambleKey = *scrambleKey;
    result.Error = Checked(result);
    return result;
}

}  // namespace Ostrane
