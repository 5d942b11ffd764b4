#pragma once
// The moments of use reported to analytics, each with the crash-report key set beside it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/component.h"
#include "framework/common_analytics/ad_show_result.h"

namespace Maivor::Common {

class AnalyticsHelper final : public Engine::Component {
  public:
    // The asset names of the current game's rule and round (none when the game has none). The game
    // layer installs it; without it both are "null".
    struct GameNames {
        std::optional<std::string> Rule;
        std::optional<std::string> Round;
    };
    using GameNamesSource = std::function<GameNames()>;
    static void SetGameNamesSource(GameNamesSource source) { _gameNames = std::move(source); }

    static void GameStarted();
    static void LevelFinished();
    static void LevelFinished(const GameNames& names);
    static void GameFinished();
    static void LogAd(std::string_view adType, AdShowResult showResult);
    static void ButtonClick(std::string_view buttonName);
    static void ScreenShown(std::string_view screenName);
    // True once the event has been handed over to the service.
    static bool LogFeedback(std::string_view feedback);

    static const std::optional<std::string>& CurrentScreen() { return _currentScreen; }
    static const std::optional<std::string>& LastButton() { return _lastButton; }

  private:
    inline static std::optional<std::string> _currentScreen;
    inline static std::optional<std::string> _lastButton;
    inline static GameNamesSource _gameNames;
};

}  // namespace Maivor::Common
