#pragma once
// The build's profile values that the server link, the social layer and feedback read: the version
// text, which server the app talks to, and that server's host. Installed once at start-up from the
// settings file (members "BundleVersion", "ServerType", "ServerIndex", "ServerHost", "ServerUrl",
// "LeaderboardId", "StoreUrl", "MoreGamesUrl", all optional) and `--server URL`, which replaces the
// address whatever the server type.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/option_table.h"
#include "base/result.h"

namespace Denovra::Utility {

enum class ServerType : std::int32_t { Production = 0, Development = 1, Local = 2 };

struct ClientProfile {
    static constexpr const char* ServerOptionName = "--server";

    std::string BundleVersion = "0.1.0";
    ServerType Server = ServerType::Local;
    std::int32_t ServerIndex = 0;
    // The one host of the production and development servers. None by default: a build that names no
    // host has no production or development server and stays offline.
    std::string ServerHost;
    // The address for a server type outside the table.
    std::string ServerUrl;
    // The leaderboard of the platform game service that scores are published to.
    std::string LeaderboardId;
    // The app's page in the store, which the rating screen opens (http://, https:// or market://). None by
    // default: a build that names none has nothing to open.
    std::string StoreUrl;
    // The page of the maker's other games, which the more-games screen opens (the same kinds of address).
    // None: that screen has no button to open it.
    std::string MoreGamesUrl;
    // `--server URL`: used instead of the table's address.
    std::optional<std::string> ServerUrlOverride;

    static const ClientProfile& Current();
    static void Install(ClientProfile profile);
};

// `--server URL`: the address, which must start with http:// or https://, goes to serverUrl (which must
// outlive the table).
Base::OptionGroup ClientProfileOptionGroup(std::optional<std::string>& serverUrl);

// The settings file's values over the defaults (a missing file gives the defaults), then the address of
// `--server URL` when it was given; or how the settings are malformed.
Base::Result<ClientProfile> ResolveClientProfile(const std::optional<std::filesystem::path>& settingsFile,
                                                 const std::optional<std::string>& serverUrl);

}  // namespace Denovra::Utility
