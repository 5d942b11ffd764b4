#include "app/startup/utility/app_version_profile.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

namespace Denovra::Utility {
namespace {

std::string ReadInt32(const nlohmann::json& json, const char* name, std::int32_t& into) {
    if (!json.contains(name)) return std::string("the member ") + name + " is missing";
    const auto& value = json[name];
    if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
        value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
        return std::string("the member ") + name + " must be a 32-bit whole number";
    into = value.get<std::int32_t>();
    return {};
}

std::string ReadServerType(const nlohmann::json& json, ServerType& into) {
    if (!json.contains("ServerType")) return "the member ServerType is missing";
    const auto& value = json["ServerType"];
    for (ServerType type : {ServerType::Production, ServerType::Development, ServerType::Local})
        if (value.is_string() && value.get<std::string>() == ServerTypeName(type)) {
            into = type;
            return {};
        }
    // Any number is a server type: one outside the enumeration talks to the configured "ServerUrl".
    if (value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
        value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
        into = static_cast<ServerType>(value.get<std::int32_t>());
        return {};
    }
    return "the member ServerType must be Production, Development, Local or a number";
}

std::string ReadProfile(const nlohmann::json& json, AppVersionProfile& profile) {
    if (!json.is_object()) return "it is not a JSON object";
    if (!json.contains("BundleVersion") || !json["BundleVersion"].is_string() ||
        json["BundleVersion"].get<std::string>().empty())
        return "the member BundleVersion must be a non-empty text";
    profile.BundleVersion = json["BundleVersion"].get<std::string>();
    if (auto fault = ReadInt32(json, "BundleVersionCode", profile.BundleVersionCode); !fault.empty())
        return fault;
    if (auto fault = ReadServerType(json, profile.ServerType); !fault.empty()) return fault;
    return ReadInt32(json, "ServerIndex", profile.ServerIndex);
}

}  // namespace

const char* ServerTypeName(ServerType type) {
    switch (type) {
        case ServerType::Production:
            return "Production";
        case ServerType::Development:
            return "Development";
        case ServerType::Local:
            return "Local";
    }
    return "Unknown";
}

AppVersionProfileResult ReadAppVersionProfile(const std::filesystem::path& file) {
    AppVersionProfileResult result;
    std::ifstream in(file);
    if (!in) {
        result.Error = "The app profile " + file.string() + " cannot be read";
        return result;
    }
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    AppVersionProfile profile;
    const std::string fault = json.is_discarded() ? "it is not valid JSON" : ReadProfile(json, profile);
    if (!fault.empty())
        result.Error = "The app profile " + file.string() + " is malformed: " + fault;
    else
        result.Profile = std::move(profile);
    return result;
}

}  // namespace Denovra::Utility
