#pragma once
// StatsScreenLevelInfo: the statistics screen's panel of the best round: its score, the day it was
// played, how long it took and the rule the round ended on.
#include <memory>
#include <string_view>

#include "core/records/game_statistics.h"
#include "engine/runtime/component.h"

namespace Engine {
class Object;
class Text;
}  // namespace Engine

namespace Maivor::UI {

struct Theme;

class StatsScreenLevelInfo : public Engine::Component {
  public:
    static constexpr std::string_view DateFormat = "dd.MM.yyyy";
    static constexpr std::string_view TimeFormat = "0.00";

    struct Parts {
        Engine::Text* TotalScoreText = nullptr;
        Engine::Text* DateText = nullptr;
        Engine::Text* TimeText = nullptr;
        Engine::Text* RuleText = nullptr;
    };

    explicit StatsScreenLevelInfo(Parts parts) : _parts(parts) {}

    // Shows the round; nothing changes without one.
    void Fill(const Core::GameStatistics::RoundInfo* round);
    // The seconds with two decimals and the unit in smaller type ("12.35<size=54> s</size>").
    static std::string FormatTime(double seconds);

  private:
    Parts _parts;
};

std::unique_ptr<Engine::Object> BuildStatsScreenLevelInfo(const Theme& theme);

}  // namespace Maivor::UI
