#include "ui/screens/pause_screen.h"

#include <algorithm>

#include "core/play/game.h"
#include "core/rules/card_color.h"
#include "core/rules/card_icon.h"
#include "core/rules/rule.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "ui/common/sound_controller.h"
#include "ui/debug/debug_build.h"
#include "ui/debug/debug_ui.h"
#include "ui/debug/dev_game_save.h"
#include "ui/kit/art.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/screen_manager.h"
#include "ui/screens/game_screen.h"
#include "ui/widgets/progress_bar_game_timer.h"
#include "ui/widgets/text_timer.h"
#include "ui/window_catalog.h"

namespace Maivor::UI {
namespace {

// Layout, from the top and the bottom of the safe area.
constexpr float TitleTop = 170;
constexpr float TitleHeight = 130;
constexpr float RuleTop = 360;
constexpr float RuleHeight = 380;
constexpr float TimeTop = RuleTop + RuleHeight + 40;
constexpr float TimeHeight = 300;
constexpr float ButtonStep = 170;
constexpr float ButtonsBottom = 60;
constexpr float Padding = 48;
// The debug panel: its inner padding, and the gap between its switches and its save slots.
constexpr float DebugPadding = 30;
constexpr float DebugSlotsGap = 18;

// A display whose room under the time card is lower than this (a 16:9 phone) sets the time card beside
// the character instead, so the character keeps a large token.
constexpr float MinStackedCharacterRoom = 480;
// The time card beside the character: as wide as the time and its caption need (the bar is left out).
constexpr float SideTimeWidth = 460;
constexpr float SideTimeHeight = 250;

// The room between the rule card and the buttons, arranged for the display's height every frame.
// - Debug tools: their panel takes the character's room, under the time card where that is tall enough
//   for it, else the time card's room too, with the card hidden. The round's time is on the game screen
//   beside it.
// - Else, on a tall display: the time card across, the character under it. On a short one: the character
//   on the left of the whole room and the time card beside it on the right.
class PauseRoom final : public Engine::Component {
  public:
    struct Parts {
        Engine::Object& Debug;
        Engine::Object& TimeCard;
        Engine::Object& TimeBar;
        Engine::Object& Character;
    };
    struct Sizes {
        float DebugPanelHeight;
        float Margin;
        float Gap;
        float Bottom;  // from the safe area's bottom to the room's
    };
    PauseRoom(Parts parts, Sizes sizes) : _parts(parts), _sizes(sizes) {}

  protected:
    void LateUpdate() override {
        Engine::Object* parent = _parts.Debug.Parent();
        const float height = parent ? Engine::RectTransform::Of(*parent).Size().Y : 0;
        const float stackedTop = TimeTop + TimeHeight + _sizes.Gap;
        const float stackedRoom = height - stackedTop - _sizes.Bottom;
        bool timeShown = true;
        bool beside = false;
        if (_parts.Debug.ActiveSelf()) {
            const bool fits = stackedRoom >= _sizes.DebugPanelHeight;
            const float top = fits ? stackedTop : TimeTop;
            auto& place = Engine::RectTransform::Of(_parts.Debug);
            place.AnchoredPosition.Y = top;
            place.SizeDelta.Y = -(top + _sizes.Bottom);
            timeShown = fits;
        } else {
            beside = stackedRoom < MinStackedCharacterRoom;
        }
        if (beside) {
            const float room = std::max(0.0f, height - TimeTop - _sizes.Bottom);
            Place::Fill(_sizes.Margin, TimeTop, _sizes.Margin + SideTimeWidth + _sizes.Gap, _sizes.Bottom)
                .ApplyTo(Engine::RectTransform::Of(_parts.Character));
            Place::TopRight(_sizes.Margin, TimeTop + (room - SideTimeHeight) / 2, SideTimeWidth,
                            SideTimeHeight)
                .ApplyTo(Engine::RectTransform::Of(_parts.TimeCard));
        } else {
            Place::Fill(0, stackedTop, 0, _sizes.Bottom).ApplyTo(Engine::RectTransform::Of(_parts.Character));
            Place::TopRow(TimeTop, TimeHeight, _sizes.Margin)
                .ApplyTo(Engine::RectTransform::Of(_parts.TimeCard));
        }
        if (_parts.TimeBar.ActiveSelf() == beside) _parts.TimeBar.SetActive(!beside);
        if (_parts.TimeCard.ActiveSelf() != timeShown) _parts.TimeCard.SetActive(timeShown);
    }

  private:
    Parts _parts;
    Sizes _sizes;
};

}  // namespace

void PauseScreen::OnEnable() {
    const Core::Game* game = Core::Game::Current();
    for (TimerBase* timer : _timers) {
        timer->SetMaxTime(game ? static_cast<float>(game->TotalRoundTime) : 0);
        timer->SetTime(game ? static_cast<float>(game->TimeRemaining) : 0);
    }
    _rule.SetText(GameScreen::RuleText());
    const Core::Rule* rule = game && !game->Rules.empty() ? game->Rules.back().get() : nullptr;
    SetTokenCharacter(_character, rule ? rule->PreLevelIcon : nullptr,
                      rule && !rule->AnimationColors.empty() ? rule->AnimationColors.front() : nullptr);
    Common::SoundController::SetState(Common::SoundController::SoundState::GameMenu);
    // The debug tools take the character's room on the builds that carry them.
    const bool debug = DebugToolsPresent();
    _debugContainer.SetActive(debug);
    if (Engine::Object* spot = _character.Parent()) spot->SetActive(!debug);
}

void PauseScreen::Continue() {
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    ScreenManager::ShowPreviousScreen();
}

void PauseScreen::ShowOptions() {
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    ScreenManager::ShowScreen(ScreenType::Options);
}

void PauseScreen::Exit() {
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::Close);
    if (Core::Game* game = Core::Game::Current()) game->Destroy();
    ScreenManager::ShowScreen(ScreenType::MainMenu);
}

std::unique_ptr<Engine::Object> BuildPauseScreen(const Theme& theme) {
    auto root = WindowRoot("Pause");
    root->AddChild(Background(theme));
    Engine::Object& safe = root->AddChild(SafeArea());
    safe.AddChild(
        Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin), "pause_title"));

    // The rule in force, on a card.
    Engine::Object& ruleCard = safe.AddChild(Panel(theme, Place::TopRow(RuleTop, RuleHeight, theme.Margin)));
    ruleCard.SetName("Rule Card");
    ruleCard.AddChild(
        SurfaceLabel(theme, TextStyle::Caption, Place::TopRow(Padding, 60, Padding), "pause_rule"));
    Engine::Text& rule = TextOf(ruleCard.AddChild(
        SurfaceLabel(theme, TextStyle::Body, Place::Fill(Padding, Padding + 80, Padding, Padding))));

    // The time left: the number and a bar under it.
    Engine::Object& timeCard =
        safe.AddChild(Panel(theme, Place::TopRow(TimeTop, TimeHeight, theme.Margin), theme.Glass));
    timeCard.SetName("Time Card");
    timeCard.AddChild(
        Label(theme, TextStyle::Caption, Place::TopRow(Padding - 10, 60, theme.SmallGap), "pause_time_left"));
    Engine::Object& number = timeCard.AddChild(BuildTextTimer(theme, Place::TopRow(92, 130, Padding)));
    // The bar runs over the card's width (its full width is the whole round).
    Engine::Object& bar = timeCard.AddChild(
        BuildProgressBarGameTimer(theme, Place::Top(230, 1080 - 2 * (theme.Margin + Padding), 26)));
    std::vector<TimerBase*> timers;
    number.GetComponents(timers);
    bar.GetComponents(timers);

    // The buttons are stacked from the bottom, so the character gets all the room that is left.
    const int buttons = HasWindow(ScreenType::Options) ? 3 : 2;
    const float continueBottom = ButtonsBottom + static_cast<float>(buttons - 1) * ButtonStep;
    // The rule's character on a token, in whatever room is left between the time and the buttons (or
    // beside the time, PauseRoom).
    Engine::Object& spot = safe.AddChild(WindowRoot("Character"));
    // Its pictures keep their aspect: the token is as large as the free area's smaller side allows.
    Engine::Object& token = spot.AddChild(CharacterToken(theme, Place::Fill()));
    AddBobbing(token, 12, 2.4f);

    // The debug tools, in the same room, on a panel centred in it.
    Engine::Object& debug = safe.AddChild(WindowRoot("Debug Container"));
    const float debugTop = TimeTop + TimeHeight + theme.Gap;
    const float debugBottom = continueBottom + theme.ButtonHeight + theme.Gap;
    Place::Fill(theme.Margin, debugTop, theme.Margin, debugBottom).ApplyTo(Engine::RectTransform::Of(debug));
    const float slotsHeight = 2 * DevGameSaveRowHeight + DevGameSaveRowGap;
    const float panelHeight = 2 * DebugPadding + DebugUIHeight + DebugSlotsGap + slotsHeight;
    Place middle;
    middle.AnchorMin = {0, 0.5f};
    middle.AnchorMax = {1, 0.5f};
    middle.Pivot = {0, 0.5f};
    middle.Size = {0, panelHeight};
    Engine::Object& panel = debug.AddChild(Panel(theme, middle, theme.Glass));
    const float innerWidth = 1080 - 2 * (theme.Margin + DebugPadding);
    Engine::Object& tools = panel.AddChild(BuildDebugUI(theme, innerWidth));
    Place::TopRow(DebugPadding, DebugUIHeight, DebugPadding).ApplyTo(Engine::RectTransform::Of(tools));
    Engine::Object& slots = panel.AddChild(BuildDevGameSave(theme, innerWidth));
    Place::TopRow(DebugPadding + DebugUIHeight + DebugSlotsGap, slotsHeight, DebugPadding)
        .ApplyTo(Engine::RectTransform::Of(slots));
    root->AddComponent<PauseRoom>(PauseRoom::Parts{debug, timeCard, bar, spot},
                                  PauseRoom::Sizes{panelHeight, theme.Margin, theme.Gap, debugBottom});

    auto& screen = root->AddComponent<PauseScreen>(debug, rule, std::move(timers), token);
    float bottom = continueBottom;
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Primary, "pause_continue",
                                 Place::Bottom(bottom, theme.ButtonWidth, theme.ButtonHeight))),
            PauseScreen::ContinueHandler, [&screen] { screen.Continue(); });
    // Options only where this game builds them.
    if (HasWindow(ScreenType::Options)) {
        bottom -= ButtonStep;
        OnClick(safe.AddChild(Button(theme, ButtonStyle::Secondary, "pause_options",
                                     Place::Bottom(bottom, theme.ButtonWidth, theme.ButtonHeight))),
                PauseScreen::OptionsHandler, [&screen] { screen.ShowOptions(); });
    }
    bottom -= ButtonStep;
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Secondary, "pause_exit",
                                 Place::Bottom(bottom, theme.ButtonWidth, theme.ButtonHeight))),
            PauseScreen::ExitHandler, [&screen] { screen.Exit(); });
    return root;
}

}  // namespace Maivor::UI
