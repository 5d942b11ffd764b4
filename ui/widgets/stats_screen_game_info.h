#pragma once
// StatsScreenGameInfo: the statistics screen's panel of one finished game: its total score, the rounds it
// reached, why it ended, its correct moves and mistakes with their shares, its quick and precise rounds,
// and the day it ended.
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

class StatsScreenGameInfo : public Engine::Component {
  public:
    // The label, a colon and a line break, the count and its whole percentage in brackets.
    static constexpr std::string_view MovesFormat = "{0}:\n{1} ({2:0}%)";
    static constexpr std::string_view DateFormat = "dd.MM.yyyy";

    struct Parts {
        Engine::Text* TotalScoreText = nullptr;
        Engine::Text* StageText = nullptr;
        Engine::Text* LoseReasonText = nullptr;
        Engine::Text* CorrectMovesText = nullptr;
        Engine::Text* MistakesText = nullptr;
        Engine::Text* QuickRoundsText = nullptr;
        Engine::Text* PreciseRoundsText = nullptr;
        Engine::Text* DateText = nullptr;  // optional
    };

    explicit StatsScreenGameInfo(Parts parts) : _parts(parts) {}

    // True when the statistics hold a last game.
    static bool DataExists();
    // Shows the game; nothing changes without one.
    void Fill(const Core::GameStatistics::GameInfo* game);

  private:
    Parts _parts;
};

std::unique_ptr<Engine::Object> BuildStatsScreenGameInfo(const Theme& theme);

}  // namespace Maivor::UI
