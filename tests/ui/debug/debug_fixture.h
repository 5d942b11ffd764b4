#pragma once
// The debug tools on the real screens: a round of the level flow paused, so the pause screen's debug
// panel is in front. The panel's static switches are put back after each test.
#include <optional>
#include <string>

#include "core/play/game.h"
#include "framework/social/client_profile.h"
#include "tests/ui/screens/level_flow_fixture.h"
#include "tests/ui/screens/window_reading.h"
#include "ui/debug/debug_ui.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/screen_manager.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/pause_screen.h"
#include "ui/widgets/cell_grid.h"

namespace Maivor::UI::Testing {

class DebugToolsTest : public LevelFlowTest {
  protected:
    ~DebugToolsTest() override {
        DebugUI::EnableHelp = false;
        DebugUI::FreezeTime = false;
        DebugUI::AnimationOverride = nullptr;
        if (_profile) Denovra::Utility::ClientProfile::Install(*_profile);
        CellGrid::SetDefaultActionAnimationMap(_animations);
    }

    // A player's build: the production server (the test's own profile comes back after it).
    void UseProductionProfile() {
        _profile = Denovra::Utility::ClientProfile::Current();
        Denovra::Utility::ClientProfile production = *_profile;
        production.Server = Denovra::Utility::ServerType::Production;
        Denovra::Utility::ClientProfile::Install(production);
    }

    // From the pre-level screen into the round and on to the pause screen.
    void PauseARound() {
        ScreenManager::ShowScreen(ScreenType::PreLevel);
        PlayToGameScreen();
        PauseTheRound();
    }
    void PauseTheRound() {
        StepSeconds(0.5f);
        ASSERT_TRUE(Press(GameScreen::PauseHandler));
        ASSERT_TRUE(StepUntilScreen(ScreenType::Pause));
    }
    void ContinueTheRound() {
        ASSERT_TRUE(Press(PauseScreen::ContinueHandler));
        ASSERT_TRUE(StepUntilScreen(ScreenType::Game));
    }
    Engine::Object& PauseWindow() const { return *Window(ScreenType::Pause); }

  private:
    std::optional<Denovra::Utility::ClientProfile> _profile;
    const Core::IconActionAnimationMap* _animations = CellGrid::DefaultActionAnimationMap();

  protected:
    // Whether the message popup comes up with that text; closes it.
    bool PopupShows(const std::string& message) {
        if (!StepUntilPopup(PopupType::Ok)) return false;
        const bool shown = Shows(*ScreenManager::CurrentPopup()->Popup, message);
        Press(YesNoPopup::YesHandler);
        for (int i = 0; i < 60 && ScreenManager::CurrentPopup(); ++i) Step();
        return shown && !ScreenManager::CurrentPopup();
    }
};

}  // namespace Maivor::UI::Testing
