#pragma once
// Whether this run is a development run: asset validation at load, the simulated platform sign-in,
// running on in the background, the automatic player and the debug aids. A run is one when --dev is
// given, when its app profile talks to a server other than the production one (the development
// profile), or when the build was configured with MAIVOR_DEVELOPMENT=ON. Release runs never are.
#include "app/startup/utility/app_version_profile.h"

namespace Maivor::App {

bool IsDevelopmentRun(bool developmentOption, const Denovra::Utility::AppVersionProfile& profile);

}  // namespace Maivor::App
