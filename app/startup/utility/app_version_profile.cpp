/*
 * Turns a JSON settings file into an AppVersionProfile, or into one line of text saying what is
 * wrong with it. ReadAppVersionProfile opens and parses the file, ReadProfile goes through the
 * members, and the small readers check one member each. The inner functions describe only the
 * fault; the outermost adds the file's name. The first fault ends the reading, so a profile is
 * never returned half filled.
 */
#include "app/startup/utility/app_version_profile.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

namespace Denovra::Utility {
namespace {

// The presence check must come first: operator[] on a const JSON object requires the key to exist.
Base::Result<std::int32_t> ReadInt32(const nlohmann::json& json, const char* name) {
    if (!json.contains(name)) return Base::Fail(std::string("the member ") + name + " is missing");
    const auto& value = json[name];
    // The value is compared as 64 bits, so 2147483648 is refused rather than narrowed to a
    // negative number. A number written as 3.0 is refused too, since the parser stores it as
    // floating point.
    if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
        value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
        return Base::Fail(std::string("the member ") + name + " must be a 32-bit whole number");
    return value.get<std::int32_t>();
}

Base::Result<ServerType> ReadServerType(const nlohmann::json& json) {
    if (!json.contains("ServerType")) return Base::Fail("the member ServerType is missing");
    const auto& value = json["ServerType"];
    // Comparing with ServerTypeName keeps the accepted spellings and the displayed names the same.
    // The match is exact, so "production" is an error.
    for (ServerType type : {ServerType::Production, ServerType::Development, ServerType::Local})
        if (value.is_string() && value.get<std::string>() == ServerTypeName(type)) return type;
    // Any number is a server type: one outside the enumeration talks to the configured "ServerUrl".
    if (value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
        value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max())
        return static_cast<ServerType>(value.get<std::int32_t>());
    return Base::Fail("the member ServerType must be Production, Development, Local or a number");
}

Base::Result<AppVersionProfile> ReadProfile(const nlohmann::json& json) {
    if (!json.is_object()) return Base::Fail("it is not a JSON object");
    // The order of the three tests matters: each one makes the next one valid to evaluate.
    if (!json.contains("BundleVersion") || !json["BundleVersion"].is_string() ||
        json["BundleVersion"].get<std::string>().empty())
        return Base::Fail("the member BundleVersion must be a non-empty text");
    AppVersionProfile profile;
    profile.BundleVersion = json["BundleVersion"].get<std::string>();
    const Base::Result<std::int32_t> code = ReadInt32(json, "BundleVersionCode");
    if (!code) return Base::Fail(code.Error());
    profile.BundleVersionCode = *code;
    const Base::Result<ServerType> type = ReadServerType(json);
    if (!type) return Base::Fail(type.Error());
    profile.ServerType = *type;
    const Base::Result<std::int32_t> index = ReadInt32(json, "ServerIndex");
    if (!index) return Base::Fail(index.Error());
    profile.ServerIndex = *index;
    return profile;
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
    // Reached by numeric server types that match no enumerator, which ReadServerType lets through.
    return "Unknown";
}

Base::Result<AppVersionProfile> ReadAppVersionProfile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return Base::Fail("The app profile " + file.string() + " cannot be read");
    // The last argument turns exceptions off; a syntax error then produces a discarded value,
    // which is tested below.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    const Base::Result<AppVersionProfile> profile =
        json.is_discarded() ? Base::Fail("it is not valid JSON") : ReadProfile(json);
    if (!profile) return Base::Fail("The app profile " + file.string() + " is malformed: " + profile.Error());
    return profile;
}

}  // namespace Denovra::Utility
