/*
 * Turns moments of use into an event plus, for all but the game start, a crash-report key. The
 * current screen and last button are static state: showing a screen sets the one that later ad
 * events carry. Reports go straight to the local service, while the game start goes through the
 * link component and is skipped when there is none.
 */
#include "framework/common_analytics/analytics_helper.h"

#include "framework/common_analytics/analytics_service_link.h"
#include "framework/common_analytics/local_analytics_service.h"

namespace Maivor::Common {

namespace {

using Service = LocalAnalyticsService;

std::string OrNull(const std::optional<std::string>& name) {
    return name ? *name : "null";
}

}  // namespace

void AnalyticsHelper::GameStarted() {
    if (AnalyticsServiceLink* link = AnalyticsServiceLink::Instance()) link->LogEventStart();
}

void AnalyticsHelper::LevelFinished() {
    // Calling an empty std::function would throw, so without a source both names stay unset and
    // are reported as "null".
    LevelFinished(_gameNames ? _gameNames() : GameNames{});
}

void AnalyticsHelper::LevelFinished(const GameNames& names) {
    // A round counts only together with a rule: no rule and round "R3" gives "null" for both.
    Service::LogEvent("Level Finish", {{"Failed Rule", OrNull(names.Rule)},
                                       {"Failed Round", names.Rule ? OrNull(names.Round) : "null"}});
    Service::SetCustomKey("Game", "Level Finish");
}

void AnalyticsHelper::GameFinished() {
    Service::LogEvent("Game Finished");
    Service::SetCustomKey("Game", "Game Finish");
}

void AnalyticsHelper::LogAd(std::string_view, AdShowResult showResult) {
    Service::LogEvent(
        "Ad Event", {{"Show Result", std::string(ToString(showResult))}, {"Screen", OrNull(_currentScreen)}});
    Service::SetCustomKey("Ad Event", "Ad Shown");
}

void AnalyticsHelper::ButtonClick(std::string_view buttonName) {
    _lastButton = std::string(buttonName);
    Service::LogEvent("Btn Click", {{"Button Click", std::string(buttonName)}});
    Service::SetCustomKey("Btn Click", buttonName);
}

void AnalyticsHelper::ScreenShown(std::string_view screenName) {
    _currentScreen = std::string(screenName);
    Service::LogEvent("Screen Shown", {{"Screen Shown", std::string(screenName)}});
    Service::SetCustomKey("Screen Shown", screenName);
}

bool AnalyticsHelper::LogFeedback(std::string_view feedback) {
    // Feedback is kept by its sender until it is delivered, so it is not held here as well.
    if (!Service::IsStarted()) return false;
    // Only the event's result is returned; the key's result does not affect it.
    const bool delivered = Service::LogEvent("Feed back", {{"Feed back", std::string(feedback)}});
    Service::SetCustomKey("Feedback", feedback);
    return delivered;
}

}  // namespace Maivor::Common
