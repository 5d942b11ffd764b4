#include "ui/screens/main_screen.h"

#include "core/records/saved_game.h"
#include "engine/runtime/application.h"
#include "ui/common/sound_controller.h"
#include "ui/kit/kit.h"
#include "ui/screen_manager.h"

namespace Maivor::UI {
namespace {

constexpr float TitleTop = 260;
constexpr float TitleHeight = 180;
constexpr float StartBottom = 300;

}  // namespace

void MainScreen::OnEnable() {
    (void)StartRoutine(SetMenuSoundNextFrame());
}

Engine::Routine MainScreen::SetMenuSoundNextFrame() {
    co_await NextFrame();
    Common::SoundController::SetState(Common::SoundController::SoundState::Menu);
}

void MainScreen::StartClick() {
    if (IsBeingHidden() || _starting.IsRunning()) return;
    _starting = StartRoutine(StartGame());
}

Engine::Routine MainScreen::StartGame() {
    co_await NextFrame();
    if (_startWaitingText) _startWaitingText->SetActive(false);
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    if (Core::SavedGame::ProgressSaved()) {
        const bool resume = co_await ScreenManager::ShowPopup(PopupType::YesNo, "continue_previous_game");
        if (!resume) Core::SavedGame::ClearSavedState();
    }
    ScreenManager::ShowScreen(ScreenType::PreLevel);
}

void MainScreen::Back() {
    ScreenManager::ShowPopup(PopupType::YesNo, "really_quit").Then([](bool quit) {
        if (quit) Engine::Application::Quit();
    });
}

std::unique_ptr<Engine::Object> BuildMainScreen(const Theme& theme) {
    auto root = WindowRoot("Main Screen");
    root->AddChild(Background(theme));
    root->AddChild(
        Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin), "game_title"));
    Engine::Object& start =
        root->AddChild(Button(theme, ButtonStyle::Primary, "play",
                              Place::Bottom(StartBottom, theme.ButtonWidth, theme.ButtonHeight)));
    auto& screen = root->AddComponent<MainScreen>(nullptr);
    OnClick(start, MainScreen::StartHandler, [&screen] { screen.StartClick(); });
    return root;
}

}  // namespace Maivor::UI
