#pragma once
// StatisticsScreen ("Player Stats"): the records of the game statistics in three views chosen with
// toggles: the best game, the last game and the best round. A view change hides the content, fills the
// panels a moment later and shows them again; with no finished game every view shows the no-data
// content. Builds that talk to a server other than production also offer to reset all stored data.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/runtime/routine.h"
#include "ui/screen_base.h"

namespace Engine {
class Animator;
class Object;
class Toggle;
class ToggleGroup;
}  // namespace Engine

namespace Maivor::UI {

class StatsScreenGameInfo;
class StatsScreenLevelInfo;
struct Theme;

class StatisticsScreen : public ScreenBase {
  public:
    enum class State : std::int32_t { None = 0, BestGame = 1, LastGame = 2, BestLevel = 3, NoData = 4 };

    static constexpr std::string_view CloseClickName = "StatisticsScreen.CloseClick";
    static constexpr std::string_view ResetClickName = "StatisticsScreen.ResetClick";
    // The toggles' handler; scripts name the view: "ToggleChanged BestGame".
    static constexpr std::string_view ToggleChangedName = "StatisticsScreen.ToggleChanged";
    // The content animator's triggers.
    static constexpr std::string_view ShowGame = "show game";
    static constexpr std::string_view ShowLevel = "show level";
    static constexpr std::string_view ShowNoData = "show no data";
    static constexpr std::string_view Hide = "hide";

    struct Parts {
        StatsScreenGameInfo* GameInfo = nullptr;
        StatsScreenLevelInfo* LevelInfo = nullptr;
        Engine::ToggleGroup* ToggleGroup = nullptr;
        Engine::Toggle* BestGameToggle = nullptr;
        Engine::Toggle* LastGameToggle = nullptr;
        Engine::Toggle* BestLevelToggle = nullptr;
        Engine::Object* ResetButtonContainer = nullptr;
        Engine::Animator* ContentAnimator = nullptr;
    };

    StatisticsScreen(Parts parts, float initialContentDelay, float dataUpdateDelay)
        : _parts(parts), _initialContentDelay(initialContentDelay), _dataUpdateDelay(dataUpdateDelay) {}

    std::string_view Name() const override { return "Player Stats"; }
    void Back() override { CloseClick(); }

    void SetState(State state);
    void ToggleChanged(bool on);
    void CloseClick();
    void ResetClick();

    State CurrentState() const { return _curState; }

  protected:
    void OnEnable() override;

  private:
    // Fills the game panel (the best game for BestGame, else the last game) and the round panel.
    void FillPanels(State state);
    Engine::Routine ShowFirstView();
    Engine::Routine ShowViewLater(State state, bool dataExists);

    Parts _parts;
    float _initialContentDelay;
    float _dataUpdateDelay;
    State _curState = State::None;
    Engine::RoutineHandle _viewChange;
};

std::unique_ptr<Engine::Object> BuildStatisticsScreen(const Theme& theme);

}  // namespace Maivor::UI
