#pragma once
// PostLevelScreen ("Post Level"): after a won round. It shows what the round took and earned, moves the
// game on to its next round and stores it, then pops up the score and time gains, consumes them into the
// totals and counts the totals up. From here the player goes on to the next round, or first collects
// extra time for it on the save-me screen.
#include <memory>
#include <string_view>
#include <vector>

#include "ui/screen_base.h"

namespace Engine {
class Animator;
class Object;
class Text;
}  // namespace Engine

namespace Maivor::Core {
class Game;
}

namespace Maivor::UI {

class CountingNumbers;
struct Theme;

class PostLevelScreen : public ScreenBase {
  public:
    static constexpr std::string_view ShowTrigger = "show";
    static constexpr std::string_view ConsumeTrigger = "consume";
    static constexpr std::string_view NextStageClickName = "PostLevelScreen.NextStageClick";
    static constexpr std::string_view CompleteClickName = "PostLevelScreen.CompleteClick";
    static constexpr std::string_view WatchAdClickName = "PostLevelScreen.WatchAdClick";

    struct Timing {
        float ScoreIncreaseDelay = 0.4f;
        float TimeIncreaseDelay = 0.4f;
        float ConsumeIncreaseDelay = 1.0f;
        float ConsumeIncreaseDelayNext = 0.2f;
    };

    struct Parts {
        Timing Delays;
        Engine::Text* RoundIndexText = nullptr;
        std::vector<Engine::Text*> TimeElapsedText;
        std::vector<Engine::Text*> AccuracyText;
        Engine::Text* TimeBonusText = nullptr;
        CountingNumbers* TotalScoreNumbers = nullptr;
        CountingNumbers* TimeLeftNumbers = nullptr;
        Engine::Text* ScoreAddText = nullptr;
        Engine::Object* ContinueButton = nullptr;
        Engine::Object* WatchAdButton = nullptr;
        Engine::Object* SkipButton = nullptr;
        Engine::Animator* ScoreIncreaseAnimator = nullptr;
        Engine::Animator* TimeIncreaseAnimator = nullptr;
        // The column of figures (a SpreadColumn placed by Place::Fill) and how far its bottom stays above
        // the display's bottom, clear of the one or two buttons shown.
        Engine::Object* Column = nullptr;
        float ColumnBottomOneButton = 0;
        float ColumnBottomTwoButtons = 0;
        // The won rule's character on a token, at the column's top (a group of the column, shown where
        // the display leaves room for it), and the token on it.
        Engine::Object* CharacterGroup = nullptr;
        Engine::Object* CharacterToken = nullptr;
    };

    explicit PostLevelScreen(Parts parts) : _parts(std::move(parts)) {}

    std::string_view Name() const override { return "Post Level"; }

    void NextStageClick();
    void CompleteClick();
    void WatchAdClick();

    // The figures taken when the screen was last enabled.
    float TimeIncrease() const { return _timeIncrease; }
    int ScoreIncrease() const { return _scoreIncrease; }
    bool CanWatchAd() const { return _canWatchAd; }

  protected:
    void OnEnable() override;

  private:
    Engine::Routine ShowGain(float delay, Engine::Animator* animator, CountingNumbers* total, float target);

    Parts _parts;
    bool _canWatchAd = false;
    float _timeIncrease = 0;
    int _scoreIncrease = 0;
    int _score = 0;
    float _timeForNextStage = 0;
    const Core::Game* _prevGame = nullptr;
    float _prevBonusTime = 0;
};

std::unique_ptr<Engine::Object> BuildPostLevelScreen(const Theme& theme);

}  // namespace Maivor::UI
