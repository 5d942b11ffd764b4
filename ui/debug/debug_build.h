#pragma once
// Whether this build carries the debug tools: its profile names a server other than the production one.
// A player's build (the production server) never shows them.
#include "framework/social/client_profile.h"

namespace Maivor::UI {

inline bool DebugToolsPresent() {
    return Denovra::Utility::ClientProfile::Current().Server != Denovra::Utility::ServerType::Production;
}

}  // namespace Maivor::UI
