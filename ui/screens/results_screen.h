#pragma once
// ResultsScreen ("Results"): the end of a game. The first time it shows a game it closes it: the
// statistics record the game, the score is queued for the server and published to the platform game
// service. Coming back from the leaderboard or the sharing screen shows the same figures and reports
// nothing again.
#include <memory>
#include <string_view>

#include "ui/screen_base.h"

namespace Engine {
class Object;
class Text;
}  // namespace Engine

namespace Maivor::Core {
class Game;
}

namespace Maivor::UI {

struct Theme;

class ResultsScreen : public ScreenBase {
  public:
    static constexpr std::string_view PlayAgainClickName = "ResultsScreen.PlayAgainClick";
    static constexpr std::string_view MenuClickName = "ResultsScreen.MenuClick";
    static constexpr std::string_view LeaderboardClickName = "ResultsScreen.LeaderboardClick";
    static constexpr std::string_view ShareClickName = "ResultsScreen.ShareClick";
    // Correct moves and mistakes: the label, a line break and the whole percentage.
    static constexpr std::string_view PercentFormat = "{0}\n{1:0}%";

    struct Parts {
        Engine::Text* TotalScoreText = nullptr;
        Engine::Text* StageText = nullptr;
        Engine::Text* CorrectMovesText = nullptr;
        Engine::Text* MistakesText = nullptr;
        Engine::Text* QuickRounds = nullptr;
        Engine::Text* AccurateRounds = nullptr;
    };

    explicit ResultsScreen(Parts parts) : _parts(parts) {}

    std::string_view Name() const override { return "Results"; }

    void PlayAgainClick();
    void MenuClick();
    void LeaderboardClick();
    void ShareClick();
    void ShowPostGameScreens();

    const Core::Game* FinishedGame() const { return _finishedGame; }

  protected:
    void OnEnable() override;

  private:
    Parts _parts;
    const Core::Game* _finishedGame = nullptr;
};

std::unique_ptr<Engine::Object> BuildResultsScreen(const Theme& theme);

}  // namespace Maivor::UI
