/*
 * Checks the analytics service's dependencies and starts it if they are available.
 */
#include "framework/common_analytics/analytics_service_link.h"

#include "engine/runtime/log.h"
#include "framework/common_analytics/local_analytics_service.h"

namespace Maivor::Common {

void AnalyticsServiceLink::OnEnable() {
    if (_enabledOnce) return;
    // Set before the check, so enabling the component again never repeats it, even after a
    // failure.
    _enabledOnce = true;
    LocalAnalyticsService::CheckAndFixDependenciesAsync().Then([](DependencyStatus status) {
        if (status == DependencyStatus::Available)
            LocalAnalyticsService::DefaultInstance();
        else
            Engine::Log::Error("Could not resolve all analytics dependencies: UnavailableOther");
    });
}

void AnalyticsServiceLink::LogEventStart() {
    // Before the service starts, this event is queued rather than written.
    LocalAnalyticsService::LogEvent(LocalAnalyticsService::EventLogin);
}

}  // namespace Maivor::Common
