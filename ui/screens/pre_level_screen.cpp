/*
 * Shows the newest rule before a round and starts the round when its button is pressed. Enabling
 * the screen first secures a playable game, by reusing the current one, continuing a stored one or
 * creating a new one, then fills the texts from that game's last rule. The start button leads into
 * a routine that waits a limited time for the table generator's seed, builds the table from it and
 * opens the game screen. Screen changes decided while enabling run in routines that wait a frame
 * first. The builder lays out the window and wires its parts to the screen.
 */
#include "ui/screens/pre_level_screen.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "core/play/game.h"
#include "core/records/next_round_statistics_saved_game.h"
#include "core/records/saved_game.h"
#include "core/rules/assets/asset_database.h"
#include "core/rules/card_icon.h"
#include "core/rules/table_generator.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/runtime/object.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "engine/sdl/widgets.h"
#include "framework/common_analytics/analytics_helper.h"
#include "framework/localization/localization.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "ui/common/presentation_random.h"
#include "ui/common/sound_controller.h"
#include "ui/game_assets.h"
#include "ui/kit/art.h"
#include "ui/kit/kit.h"
#include "ui/popups/do_you_like_game_popup.h"
#include "ui/screen_manager.h"
#include "ui/screens/rate_game_screen.h"
#include "ui/widgets/pre_level_animation_player.h"
#include "ui/window_catalog.h"

namespace Maivor::UI {

namespace {

// The layout: the rule's number at the top, the start button at the bottom, and between them the
// character and the rule's card as one group held at the middle, so a taller phone spreads the screen
// evenly rather than leaving a hole above the button. Tops inside the group are from the group's top.
constexpr float CaptionTop = 150;
constexpr float RoundIndexTop = 210;
constexpr float NoticeTop = 370;
// Must hold the lowest item of the group: the card ends at 580 + 330 = 910, and the hint runs from
// 940 to 1000.
constexpr float MiddleHeight = 1000;  // the character and the rule's card
// On a display 1920 units high the group's centre is at 960 + 40 = 1000, so it spans 500 to 1500.
// That clears the notice, which ends at 430, and the generating text, which starts at 1920 - 330 -
// 70 = 1520.
constexpr float MiddleOffset = 40;    // below the display's middle
constexpr float StageTop = 0;         // the character's square
constexpr float StageSize = 540;
constexpr float GlowSize = 640;        // the soft light behind the character
constexpr float ShadowSquash = 0.16f;  // the shadow: the character flattened onto the ground
constexpr float RuleCardTop = 580;
constexpr float RuleCardHeight = 330;
constexpr float HintTop = 940;
constexpr float GeneratingBottom = 330;
constexpr float StartBottom = 150;

}  // namespace

using Common::SoundController;
using Core::Game;
using Denovra::Localization::Localization;
using Denovra::Utility::EncryptedPlayerPrefs;

void PreLevelScreen::OnEnable() {
    ScreenBase::OnEnable();
    // On failure the texts stay unfilled and no sounds start; where a game could not be set up,
    // the return to the menu is already scheduled.
    if (!EnsureGame()) return;
    Game& game = *Game::Current();
    if (game.DifficultyIncreased) ScreenManager::ShowPopup(PopupType::Ok, "difficulity_increased");

    const Core::Rule& rule = *game.Rules.back();
    if (_parts.RuleText) _parts.RuleText->SetText(rule.ToString());
    if (_parts.RoundIndexText)
        _parts.RoundIndexText->SetText(Localization::Get("rule") + " " +
                                       std::to_string(static_cast<int>(game.CurrentDifficulityRoundIndex)));
    if (_parts.DepartmentNotice)
        _parts.DepartmentNotice->SetText(Localization::GetSafe(rule.DepartmentNoticeKey));

    // A previous visit may have left this text showing, since StartRound turns it on and does not
    // turn it off.
    if (_parts.GeneratingText) _parts.GeneratingText->GetObject().SetActive(false);
    _startRoutine = {};
    SoundController::SetState(SoundController::SoundState::GameMenu);

    if (EncryptedPlayerPrefs::IsOpen() && !EncryptedPlayerPrefs::HasKey(HowToPlayShownKey)) {
        // Without a how-to-play window the hint is left unmarked, so it shows once the window exists.
        if (HasWindow(ScreenType::HowToPlay)) {
            StartRoutine(ShowHowToPlay());
        } else if (!_howToPlaySkipNoted) {
            _howToPlaySkipNoted = true;
            Engine::Log::Info("PreLevelScreen: no how-to-play window yet; the hint waits for it");
        }
    }
    StartRoutine(CharacterSounds());
}

// Returns whether the rest of OnEnable may run. A game in progress is kept as it is, and only a
// missing or finished one is replaced. A game in progress without rules gives false, because
// OnEnable reads the last rule straight away.
bool PreLevelScreen::EnsureGame() {
    Game* current = Game::Current();
    if (current != nullptr && !current->IsOver()) return !current->Rules.empty();
    const Core::AssetDatabase* assets = GameAssets::Get();
    // A config given in the parts wins over the asset database's. BuildPreLevelScreen gives none,
    // so its screen depends on the database being loaded.
    const Core::GameConfig* config = _parts.Config ? _parts.Config : assets ? assets->Config() : nullptr;
    if (config == nullptr) {
        Engine::Log::Error("PreLevelScreen: no GameConfig for new games; the game cannot start");
        StartRoutine(ReturnToMenu());
        return false;
    }
    // Whether the game is a stored one being continued (and not a new one), for what the log says.
    const bool continuing = Core::SavedGame::ProgressSaved();
    // The continuing flag is read before this attempt, so the handler below goes by what was
    // stored beforehand, whatever the attempt did. Creation, the first round and the state check
    // share one handler, so each failure ends in the same clean-up.
    try {
        auto& game = Game::Create<Core::NextRoundStatisticsSavedGame>(config->InitialRounds, *config);
        // A game that already has rules keeps its round; advancing it here would skip the round
        // the player is due.
        if (game.Rules.empty()) game.NextRound();
        if (game.State != Core::GameState::Playing)
            throw std::runtime_error("its first round did not start (the game is not in play)");
    } catch (const std::exception& error) {
        // A stored game that cannot be rebuilt must not block the next start: it is taken out of play and
        // kept aside for support.
        if (!continuing) {
            Engine::Log::Error(std::string("A new game could not be started: ") + error.what());
            // Nothing worth keeping was stored before, so whatever the failed attempt may have
            // saved is dropped rather than offered as progress at the next start.
            Core::SavedGame::ClearSavedState();
        } else if (const Base::Result<void> setAside = Core::SavedGame::SetAsideSavedState()) {
            Engine::Log::Error(
                std::string("The saved game could not be continued and was set aside; a new game starts "
                            "from the menu: ") +
                error.what());
        } else {
            // setAside is declared in the condition above and stays in scope in this branch, which
            // is how its error can still be reported.
            Engine::Log::Error(
                "The saved game could not be continued and was deleted (it could not be set "
                "aside: " +
                setAside.Error() + "); a new game starts from the menu: " + error.what());
        }
        // The failure may come before or after the game became current, hence the check. Left in
        // place, a broken game that is not over would be taken as the game in progress on the next
        // visit.
        if (Game* broken = Game::Current()) broken->Destroy();
        StartRoutine(ReturnToMenu());
        return false;
    }
    // Reached only when a game was created or continued here, so coming back to this screen
    // between rounds does not count as another start.
    DoYouLikeGamePopup::GameStarted();
    RateGameScreen::GameStarted();
    Common::AnalyticsHelper::GameStarted();
    if (auto* generator = Core::TableGenerator::Instance()) generator->Restart(false);
    return true;
}

// EnsureGame starts this from within OnEnable; the frame's wait lets enabling finish before the
// screen is switched.
Engine::Routine PreLevelScreen::ReturnToMenu() {
    co_await NextFrame();
    ScreenManager::ShowScreen(ScreenType::MainMenu);
}

// The key is set before the window opens, so returning from it to this screen does not open it
// again. If the key were not stored, the next visit would show the window once more.
Engine::Routine PreLevelScreen::ShowHowToPlay() {
    co_await NextFrame();
    (void)EncryptedPlayerPrefs::SetObject(HowToPlayShownKey, 1);
    ScreenManager::ShowScreen(ScreenType::HowToPlay);
}

// Runs for as long as the screen is enabled: the routine ends with it.
Engine::Routine PreLevelScreen::CharacterSounds() {
    const Game* game = Game::Current();
    if (game == nullptr || game->Rules.empty()) co_return;
    const Core::CardIcon* icon = game->Rules.back()->PreLevelIcon;
    // An empty list must stop here, as the loop below picks an index into it and would have none
    // to pick.
    if (icon == nullptr || icon->CharacterSounds.empty()) co_return;
    const auto& config = SoundController::Config();
    co_await Seconds(config.CharacterSoundDelay);
    for (;;) {
        const auto& sounds = icon->CharacterSounds;
        SoundController::PlaySoundEffect(sounds[static_cast<std::size_t>(
            Common::PresentationRandom::Range(0, static_cast<int>(sounds.size())))]);
        co_await Seconds(config.CharacterSoundRepeatInterval);
    }
}

void PreLevelScreen::StartClick() {
    auto* generator = Core::TableGenerator::Instance();
    Game* game = Game::Current();
    // Checked before the press is taken: a screen that cannot start stays as it is.
    if (generator == nullptr || game == nullptr) {
        Engine::Log::Error("PreLevelScreen: a round needs the table generator and a current game");
        return;
    }
    // Only an accepted press goes on, so a second tap cannot start a second round routine while
    // the first still waits for a seed.
    if (!TakeHidingPress()) return;
    _startRoutine = StartRoutine(StartRound(generator, game));
}

// Both pointers were checked by StartClick but are used again after the waits, so the generator
// and the game must outlive this routine. If the best seed is already found, the round starts
// without a wait.
Engine::Routine PreLevelScreen::StartRound(Core::TableGenerator* generator, Game* game) {
    if (!generator->BestSeedFound()) {
        const double waitStart = Engine::Clock::RealTimeSinceStartup();
        generator->SetUseMaximumTime(true);
        if (_parts.GeneratingText) _parts.GeneratingText->GetObject().SetActive(true);
        // The time limit is checked only between waits, so the total can run over by about one
        // interval. The dots wrap after the maximum: with a maximum of 3 they would go 0, 1, 2, 3,
        // 0.
        for (int dots = 0; !generator->BestSeedFound() &&
                           Engine::Clock::RealTimeSinceStartup() - waitStart < MaxTableGenerationWaitTime;
             dots = dots >= MaxGeneratingDots ? 0 : dots + 1) {
            if (_parts.GeneratingText)
                _parts.GeneratingText->SetText(Localization::Get("generating") + std::string(dots, '.'));
            co_await Seconds(GeneratingDotsInterval);
        }
    }
    // After a timeout this takes the seed the generator has by then. It must be read before the
    // restart below, which sets the generator working anew.
    game->GenerateTable(generator->BestSeed());
    generator->Restart(true);
    SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    ScreenManager::ShowScreen(ScreenType::Game);
}

std::unique_ptr<Engine::Object> BuildPreLevelScreen(const Theme& theme) {
    auto root = WindowRoot("Pre Level");
    root->AddChild(Background(theme));
    root->AddChild(Label(theme, TextStyle::Caption, Place::Top(CaptionTop, 900, 60), "pre_level_new_rule"));
    auto& roundIndex =
        TextOf(root->AddChild(Label(theme, TextStyle::Title, Place::Top(RoundIndexTop, 960, 150))));
    auto& notice = TextOf(root->AddChild(Label(theme, TextStyle::Caption, Place::Top(NoticeTop, 960, 60))));

    auto& middle = root->AddChild(Engine::MakeRect("Middle", {0, 0, 1080, MiddleHeight}));
    Place{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, MiddleOffset}, {0, MiddleHeight}}.ApplyTo(
        Engine::RectTransform::Of(middle));
    middle
        .AddChild(
            Picture(Art::Circle(), Place::Top(StageTop + (StageSize - GlowSize) / 2, GlowSize, GlowSize)))
        .GetComponent<Engine::Image>()
        ->SetTint(theme.Glass);
    // The shadow lies on the ground line: the same animation, flattened towards the character's feet.
    auto& shadow = middle.AddChild(Engine::MakeRect("Shadow", {0, 0, StageSize, StageSize}));
    Place::Top(StageTop, StageSize, StageSize).ApplyTo(Engine::RectTransform::Of(shadow));
    auto& shadowRect = Engine::RectTransform::Of(shadow);
    // Scaling works around the pivot, so the pivot moves to the bottom edge and the position
    // follows it to 540. The height becomes 540 * 0.16 = 86.4, lying from 453.6 to 540 with the
    // feet line unmoved. Place::Top has to be applied first, or it would overwrite these values.
    shadowRect.Pivot = {0.5f, 1};
    shadowRect.AnchoredPosition.Y = StageTop + StageSize;
    shadowRect.Scale = {1.1f, ShadowSquash};
    auto& character = middle.AddChild(Engine::MakeRect("Character", {0, 0, StageSize, StageSize}));
    Place::Top(StageTop, StageSize, StageSize).ApplyTo(Engine::RectTransform::Of(character));

    auto& card = middle.AddChild(Panel(theme, Place::TopRow(RuleCardTop, RuleCardHeight, theme.Margin)));
    auto& ruleText = TextOf(card.AddChild(SurfaceLabel(theme, TextStyle::Body, Place::Fill(56, 36, 56, 36))));
    ruleText.SetWrap(true);
    middle.AddChild(Label(theme, TextStyle::Caption, Place::Top(HintTop, 960, 60), "pre_level_remember"));

    auto& generating =
        TextOf(root->AddChild(Label(theme, TextStyle::Body, Place::Bottom(GeneratingBottom, 960, 70))));
    generating.GetObject().SetActive(false);

    // The parts are filled by position, so their order must match the struct's. The closing null
    // is the config, which makes EnsureGame use the asset database's.
    auto& screen = root->AddComponent<PreLevelScreen>(
        PreLevelScreen::Parts{&roundIndex, &ruleText, &notice, &generating, nullptr});
    root->AddComponent<PreLevelAnimationPlayer>(
        PreLevelAnimationPlayer::Parts{theme.Shadow, &character, &shadow,
                                       [](const Core::CardIcon& icon) -> const Engine::Sprite* {
                                           // An icon without a sprite name yields no picture, and
                                           // Art is not asked for an empty name.
                                           return icon.Sprite.empty() ? nullptr : &Art::Asset(icon.Sprite);
                                       },
                                       0.35f});
    // The handler keeps a reference to the screen component, so the component is added first and
    // must live as long as the button; both belong to the same root.
    OnClick(root->AddChild(Button(theme, ButtonStyle::Primary, "pre_level_start",
                                  Place::Bottom(StartBottom, theme.ButtonWidth, theme.ButtonHeight))),
            std::string(PreLevelScreen::StartClickName), [&screen] { screen.StartClick(); });
    return root;
}

}  // namespace Maivor::UI
