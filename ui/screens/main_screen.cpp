#include "ui/screens/main_screen.h"

#include <algorithm>

#include "core/records/saved_game.h"
#include "core/rules/assets/asset_database.h"
#include "core/rules/card_color.h"
#include "core/rules/card_icon.h"
#include "engine/runtime/application.h"
#include "engine/sdl/animator.h"
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "ui/common/sound_controller.h"
#include "ui/game_assets.h"
#include "ui/kit/art.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/kit/logo.h"
#include "ui/screen_manager.h"
#include "ui/screens/profile_screen.h"
#include "ui/window_catalog.h"

namespace Maivor::UI {
namespace {

// Layout, from the top and the bottom of the safe area.
constexpr float TaglineTop = 440;
constexpr float TaglineHeight = 130;  // two lines: a longer translation wraps
constexpr float ParadeOffset = 50;
constexpr float ParadeHeight = 640;
// A 16:9 display's height; the parade grows by half as much as the display is taller, to at most 1.12
// times (its side characters still clear the display's edges).
constexpr float ParadeReferenceHeight = 1920;
constexpr float ParadeGrowth = 0.5f;
constexpr float ParadeMaxScale = 1.12f;
constexpr float StartBottom = 330;
constexpr float HintBottom = 500;
constexpr float MenuRowBottom = 150;
constexpr float MenuButtonHeight = 110;
constexpr int MenuColumns = 3;
// One text size for the whole menu, small enough for the longest caption, so no button's text looks
// larger than its neighbours'.
constexpr float MenuTextSize = 40;
// The characters greeting the player: asset name, colour, centre (x from the middle, y from the parade's
// top), size, bobbing period.
struct Greeter {
    std::string_view Icon;
    std::string_view Color;
    float X, Y, Size, Period;
};
constexpr Greeter Greeters[] = {
    {"Fox", "Red", -335, 250, 260, 2.3f},   {"Frog", "Green", 335, 250, 260, 2.0f},
    {"Bee", "Yellow", -230, 10, 190, 1.7f}, {"Fish", "LightBlue", 230, 10, 190, 1.9f},
    {"Owl", "Blue", 0, 170, 420, 2.6f},
};
// The character's share of its token's size left free around it.
constexpr float TokenInset = 0.1f;
// How strongly the start hint pulses, and how fast.
constexpr float HintLowAlpha = 0.45f;
constexpr float HintPeriod = 1.6f;

// The parade grows with a display taller than the reference one (up to ParadeMaxScale), so a tall phone's
// extra height goes to the characters rather than to empty bands around them. Pictures are drawn at their
// scaled size, so they stay sharp.
class GrowWithHeight : public Engine::Component {
  protected:
    // At once too: the first screen of a run is drawn in the frame it is made, before any LateUpdate.
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override {
        Engine::Object* parent = GetObject().Parent();
        if (!parent) return;
        const float height = Engine::RectTransform::Of(*parent).Size().Y;
        const float scale =
            std::clamp(1 + (height - ParadeReferenceHeight) / ParadeReferenceHeight * ParadeGrowth, 1.0f,
                       ParadeMaxScale);
        Engine::RectTransform::Of(GetObject()).Scale = {scale, scale};
    }
};

// lift: how much higher than one row the buttons under it reach.
void AddParade(Engine::Object& parent, const Theme& theme, float lift) {
    Engine::Object& parade = parent.AddChild(WindowRoot("Parade"));
    // Between the title and the buttons, in the middle of whatever height the display has.
    Place::Center(1080, ParadeHeight, 0, ParadeOffset - lift / 2).ApplyTo(Engine::RectTransform::Of(parade));
    parade.AddComponent<GrowWithHeight>();
    // A soft spot of light for them to stand in.
    Engine::Object& glow = parade.AddChild(Picture(Art::Light(), Place::Top(80, 860, 540)));
    glow.GetComponent<Engine::Image>()->SetTint(theme.Glass);
    glow.GetComponent<Engine::Image>()->SetPreserveAspect(false);
    const Core::AssetDatabase* assets = GameAssets::Get();
    if (!assets) return;
    for (const Greeter& greeter : Greeters) {
        const auto* icon = assets->Find<Core::CardIcon>(greeter.Icon);
        if (!icon) continue;
        // Each on a round token in the cards' own light colour, so every colour stands out.
        Engine::Object& token = parade.AddChild(
            CharacterToken(theme, Place::Top(greeter.Y, greeter.Size, greeter.Size, greeter.X), TokenInset));
        token.SetName(std::string(greeter.Icon));
        SetTokenCharacter(token, icon, assets->Find<Core::CardColor>(greeter.Color));
        AddBobbing(token, greeter.Size * 0.06f, greeter.Period);
    }
}

void AddPulse(Engine::Object& object) {
    auto& group = object.AddComponent<Engine::CanvasGroup>();
    auto& animator = object.AddComponent<Engine::Animator>();
    animator.SetUnscaledTime(true);
    Engine::AnimationClip pulse("pulse", HintPeriod, true);
    pulse.Tween(
        0, HintPeriod / 2, 1, HintLowAlpha, [&group](float a) { group.SetAlpha(a); },
        Engine::Ease::InOutQuad);
    pulse.Tween(
        HintPeriod / 2, HintPeriod / 2, HintLowAlpha, 1, [&group](float a) { group.SetAlpha(a); },
        Engine::Ease::InOutQuad);
    animator.AddState(std::move(pulse));
}

}  // namespace

void MainScreen::OnEnable() {
    if (_startWaitingText) _startWaitingText->SetActive(true);
    (void)StartRoutine(SetMenuSoundNextFrame());
}

Engine::Routine MainScreen::SetMenuSoundNextFrame() {
    co_await NextFrame();
    Common::SoundController::SetState(Common::SoundController::SoundState::Menu);
}

void MainScreen::StartClick() {
    if (!TakeHidingPress()) return;
    (void)StartRoutine(StartGame());
}

Engine::Routine MainScreen::StartGame() {
    co_await NextFrame();
    if (_startWaitingText) _startWaitingText->SetActive(false);
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    if (!ProfileScreen::NameSet()) {
        ScreenManager::ShowScreen(ScreenType::Profile);
        co_return;
    }
    if (Core::SavedGame::ProgressSaved()) {
        const bool resume = co_await ScreenManager::ShowPopup(PopupType::YesNo, "continue_previous_game");
        // The next game rebuilds itself from the saved one when it is still stored.
        if (!resume) Core::SavedGame::ClearSavedState();
    }
    ScreenManager::ShowScreen(ScreenType::PreLevel);
}

void MainScreen::Open(ScreenType screen) {
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    ScreenManager::ShowScreen(screen);
}

void MainScreen::StatusClick() {
    Open(ScreenType::Status);
}

void MainScreen::OptionsClick() {
    Open(ScreenType::Options);
}

void MainScreen::MoreGamesClick() {
    Open(ScreenType::MoreGames);
}

void MainScreen::InfoClick() {
    Open(ScreenType::HowToPlay);
}

void MainScreen::FeedbackClick() {
    if (!TakePopupPress()) return;
    ScreenManager::ShowPopup(PopupType::DoYouLikeGame);
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
}

void MainScreen::Back() {
    ScreenManager::ShowPopup(PopupType::YesNo, "really_quit").Then([](bool quit) {
        if (quit) Engine::Application::Quit();
    });
}

std::unique_ptr<Engine::Object> BuildMainScreen(const Theme& theme) {
    auto root = WindowRoot("Main Screen");
    root->AddChild(Background(theme));
    Engine::Object& safe = root->AddChild(SafeArea());
    safe.AddChild(MenuLogo());
    safe.AddChild(Label(theme, TextStyle::Body, Place::TopRow(TaglineTop, TaglineHeight, theme.Margin),
                        "main_tagline"));

    // The other windows, side by side under start; only those this game builds are shown.
    struct MenuButton {
        const char* Key;
        const char* Handler;
        bool Shown;
        void (MainScreen::*Click)();
    };
    const MenuButton menu[] = {
        {"main_status", MainScreen::StatusHandler, HasWindow(ScreenType::Status), &MainScreen::StatusClick},
        {"main_options", MainScreen::OptionsHandler, HasWindow(ScreenType::Options),
         &MainScreen::OptionsClick},
        {"main_how_to_play", MainScreen::InfoHandler, HasWindow(ScreenType::HowToPlay),
         &MainScreen::InfoClick},
        {"main_more_games", MainScreen::MoreGamesHandler, HasWindow(ScreenType::MoreGames),
         &MainScreen::MoreGamesClick},
        {"main_feedback", MainScreen::FeedbackHandler, HasWindow(PopupType::DoYouLikeGame),
         &MainScreen::FeedbackClick},
    };
    int shown = 0;
    for (const MenuButton& button : menu) shown += button.Shown ? 1 : 0;
    // Up to three side by side; more go on two rows (the upper one fuller), so every label keeps a
    // readable size. Without other windows, start and its hint take the row's place at the bottom.
    const int columns = shown <= MenuColumns ? shown : (shown + 1) / 2;
    const int rows = columns > 0 ? (shown + columns - 1) / columns : 0;
    const float lift = rows > 1 ? static_cast<float>(rows - 1) * (MenuButtonHeight + theme.SmallGap) : 0;
    const float drop = (shown > 0 ? 0 : StartBottom - MenuRowBottom) - lift;
    AddParade(safe, theme, lift);
    Engine::Object& hint = safe.AddChild(
        Label(theme, TextStyle::Caption, Place::BottomRow(HintBottom - drop, 70, theme.Margin), "main_hint"));
    hint.SetName("Start Waiting Text");
    AddPulse(hint);
    auto& screen = root->AddComponent<MainScreen>(&hint);
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Primary, "play",
                                 Place::Bottom(StartBottom - drop, theme.ButtonWidth, theme.ButtonHeight))),
            MainScreen::StartHandler, [&screen] { screen.StartClick(); });

    const float width =
        columns > 0 ? (1080 - 2 * theme.Margin - static_cast<float>(columns - 1) * theme.SmallGap) / columns
                    : 0;
    int index = 0;
    for (const MenuButton& button : menu) {
        if (!button.Shown) continue;
        const int row = index / columns, column = index % columns;
        ++index;
        // A row with fewer buttons is centred.
        const int inRow = std::min(columns, shown - row * columns);
        const float x =
            (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * (width + theme.SmallGap);
        const float bottom =
            MenuRowBottom + static_cast<float>(rows - 1 - row) * (MenuButtonHeight + theme.SmallGap);
        Engine::Object& added = safe.AddChild(Button(theme, ButtonStyle::Secondary, button.Key,
                                                     Place::Bottom(bottom, width, MenuButtonHeight, x)));
        SetTextSize(added, MenuTextSize);
        OnClick(added, button.Handler, [&screen, click = button.Click] { (screen.*click)(); });
    }
    return root;
}

}  // namespace Maivor::UI
