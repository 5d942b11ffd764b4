#pragma once
// StatusScreen ("Status"): where the player's standing is, reached from the main menu. The leaderboard
// button asks the platform's game service to show its own leaderboard; the statistics button shows the
// player's statistics (when this game builds that window). Back and the back key go back to the menu.
#include <memory>

#include "engine/runtime/object.h"
#include "ui/screen_base.h"

namespace Maivor::UI {

struct Theme;

class StatusScreen : public ScreenBase {
  public:
    static constexpr const char* LeaderboardHandler = "StatusScreen.ShowLeaderboard";
    static constexpr const char* StatisticsHandler = "StatusScreen.ShowStatistics";
    static constexpr const char* BackHandler = "StatusScreen.Back";

    std::string_view Name() const override { return "Status"; }
    void Back() override;

    void ShowLeaderboard();
    void ShowStatistics();
};

std::unique_ptr<Engine::Object> BuildStatusScreen(const Theme& theme);

}  // namespace Maivor::UI
