#include "app/startup/development_run.h"

namespace Maivor::App {

namespace {
#if defined(MAIVOR_DEVELOPMENT) && MAIVOR_DEVELOPMENT
constexpr bool DevelopmentBuild = true;
#else
constexpr bool DevelopmentBuild = false;
#endif
}  // namespace

bool IsDevelopmentRun(bool developmentOption, const Denovra::Utility::AppVersionProfile& profile) {
    return DevelopmentBuild || developmentOption ||
           profile.ServerType != Denovra::Utility::ServerType::Production;
}

}  // namespace Maivor::App
