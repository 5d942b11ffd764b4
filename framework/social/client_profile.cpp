/*
 * Builds the profile in layers: the struct's defaults, then the settings file's values, then the
 * command line address. Resolving only returns the result or an error; Install must then store it
 * in the one shared profile that Current hands out by reference.
 */
#include "framework/social/client_profile.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/runtime/url_opener.h"

namespace Denovra::Utility {

namespace {

// Created on first use, so Current gives the defaults before anything is installed. Install
// assigns into this same object, so references taken earlier stay valid and see the new values.
ClientProfile& Installed() {
    static ClientProfile profile;
    return profile;
}

bool IsHttpAddress(const std::string& url) {
    return (url.rfind("http://", 0) == 0 && url.size() > 7) ||
           (url.rfind("https://", 0) == 0 && url.size() > 8);
}

// Fills the profile as it goes, so a failure can leave it half changed; the caller then drops it.
Base::Result<void> ReadSettings(const std::filesystem::path& file, ClientProfile& profile) {
    std::error_code error;
    // With the error code form, a path that cannot be examined counts as missing and gives the
    // defaults instead of throwing.
    if (!std::filesystem::exists(file, error)) return Base::Success();
    std::ifstream in(file);
    // Parsing without exceptions marks bad input as discarded. A file that cannot be opened reads
    // as empty and ends in the same error.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return Base::Fail("The settings file " + file.string() + " is not a JSON object");
    auto text = [&](const char* name, std::string& into) -> Base::Result<void> {
        // An absent member keeps its default, but one present as null is refused, since null is
        // not a text.
        if (!json.contains(name)) return Base::Success();
        if (!json[name].is_string())
            return Base::Fail(std::string("The setting ") + name + " must be a text");
        into = json[name].get<std::string>();
        return Base::Success();
    };
    for (auto [name, into] :
         {std::pair{"BundleVersion", &profile.BundleVersion}, std::pair{"ServerHost", &profile.ServerHost},
          std::pair{"ServerUrl", &profile.ServerUrl}, std::pair{"LeaderboardId", &profile.LeaderboardId},
          std::pair{"StoreUrl", &profile.StoreUrl}, std::pair{"MoreGamesUrl", &profile.MoreGamesUrl}})
        if (Base::Result<void> read = text(name, *into); !read) return read;
    // Runs after all texts are read; an empty address passes, as it means there is nothing to
    // open.
    for (auto [name, address] :
         {std::pair{"StoreUrl", &profile.StoreUrl}, std::pair{"MoreGamesUrl", &profile.MoreGamesUrl}})
        if (!address->empty() && !Engine::UrlOpener::IsOpenable(*address))
            return Base::Fail(std::string("The setting ") + name +
                              " must be an http://, https:// or market:// address without blanks, not \"" +
                              *address + "\"");
    if (json.contains("ServerType")) {
        // A name or a number is accepted: 1 gives Development, while 7 is kept as a type outside
        // the table, for which ServerController uses its configured address.
        const auto& type = json["ServerType"];
        if (type == "Production")
            profile.Server = ServerType::Production;
        else if (type == "Development")
            profile.Server = ServerType::Development;
        else if (type == "Local")
            profile.Server = ServerType::Local;
        else if (type.is_number_integer())
            profile.Server = static_cast<ServerType>(type.get<std::int32_t>());
        else
            return Base::Fail("The setting ServerType must be Production, Development, Local or a number");
    }
    // Any integer passes here; ServerAddress uses it only for the production ports.
    if (json.contains("ServerIndex")) {
        if (!json["ServerIndex"].is_number_integer())
            return Base::Fail("The setting ServerIndex must be an integer");
        profile.ServerIndex = json["ServerIndex"].get<std::int32_t>();
    }
    return Base::Success();
}

}  // namespace

const ClientProfile& ClientProfile::Current() {
    return Installed();
}

void ClientProfile::Install(ClientProfile profile) {
    // ServerController reads the profile once, as it awakes, so a later install does not move it
    // to another server.
    Installed() = std::move(profile);
}

Base::OptionGroup ClientProfileOptionGroup(std::optional<std::string>& serverUrl) {
    return {
        "server link (framework)",
        {Base::Value(ClientProfile::ServerOptionName, "URL",
                     "talk to the server at URL (http:// or https://) instead of the profile's",
                     [&serverUrl](const std::string& value) -> Base::Result<void> {
                         // A refused address leaves serverUrl untouched.
                         if (!IsHttpAddress(value))
                             return Base::Fail("needs an http:// or https:// address, not \"" + value + "\"");
                         serverUrl = value;
                         return Base::Success();
                     })
             .Needing("an address")}};
}

Base::Result<ClientProfile> ResolveClientProfile(const std::optional<std::filesystem::path>& settingsFile,
                                                 const std::optional<std::string>& serverUrl) {
    ClientProfile profile;
    if (settingsFile)
        if (Base::Result<void> read = ReadSettings(*settingsFile, profile); !read)
            return Base::Fail(read.Error());
    // Kept apart from ServerUrl, which counts only for a type outside the table; none leaves the
    // choice to the server type.
    profile.ServerUrlOverride = serverUrl;
    return profile;
}

}  // namespace Denovra::Utility
