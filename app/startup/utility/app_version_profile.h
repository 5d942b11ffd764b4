#pragma once
// The app profile: which build this is (version text, build number) and which server it talks to. It is
// a settings file of the build (settings/profile.json for releases, settings/profile.dev.json for
// development), a JSON object with the members
//   "BundleVersion"      text, e.g. "0.1.0"
//   "BundleVersionCode"  whole number, the build number
//   "ServerType"         "Production", "Development", "Local", or a number (one outside these three
//                        talks to the address in "ServerUrl")
//   "ServerIndex"        whole number, which production server
// Other members belong to other readers of the same file (client_profile.h).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.h"
#include "framework/social/client_profile.h"

namespace Denovra::Utility {

enum class Platform : std::int32_t { Android = 0, IOS = 1, Windows = 2 };

struct AppVersionProfile {
    std::string BundleVersion;
    std::int32_t BundleVersionCode = 0;
    Denovra::Utility::ServerType ServerType = Denovra::Utility::ServerType::Production;
    std::int32_t ServerIndex = 0;

    // The profile of this run (AppVersionProfileRef::Profile()); nullptr when there is none.
    static const AppVersionProfile* Profile();
    static Denovra::Utility::Platform Platform() { return Denovra::Utility::Platform::Android; }
};

// The profile of a file, or why the file is missing or malformed.
Base::Result<AppVersionProfile> ReadAppVersionProfile(const std::filesystem::path& file);

const char* ServerTypeName(ServerType type);

}  // namespace Denovra::Utility
