/*
 * Sets up a headless copy of the game for one test and drives it frame by frame. The constructor
 * installs a manual clock and fixed random seeds, then loads the assets, and only then builds the
 * scene, whose services and windows lean on that global state. Tests move time through the
 * stepping helpers, act through button presses or the current game, and read results from the
 * screen manager, the game and the stored server calls. The seed search runs inside the scene's
 * frames, so a round can be dealt only after enough steps. The destructor takes the global state
 * down again.
 */
#include "tests/ui/screens/level_flow_fixture.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "core/records/next_round_statistics_saved_game.h"
#include "core/rules/assets/presentation_asset.h"
#include "engine/runtime/object.h"
#include "engine/sdl/audio/audio_clip.h"
#include "engine/sdl/audio/audio_format.h"
#include "engine/sdl/input.h"
#include "engine/sdl/widgets.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "ui/game_assets.h"
#include "ui/kit/art.h"
#include "ui/kit/theme.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/pre_level_screen.h"
#include "ui/window_catalog.h"

namespace Maivor::UI::Testing {

using Denovra::Localization::Localization;

LevelFlowTest::LevelFlowTest() {
    Engine::Clock::Install(&_time);
    // Fixed seeds make the random choices repeat from run to run.
    Engine::Random::InitState(20261224);
    Common::PresentationRandom::Seed(1);
    Engine::DisplaySettings settings;
    settings.Headless = true;
    settings.Width = DisplayWidth;
    settings.Height = DisplayHeight;
    auto opened = Engine::Display::Open(settings);
    EXPECT_TRUE(opened) << opened.Error();
    // A constructor cannot use the fatal ASSERT macros, so a failed open leaves _display null;
    // stepping and screenshots test for that.
    if (opened) _display = std::move(*opened);

    _assets = Core::AssetDatabase::Load(std::filesystem::path(MAIVOR_SOURCE_DIR) / "assets");
    Art::SetAssetFolder(_assets->Folder());
    Localization::ResetForTests();
    // The loader reads _assets through this, so it depends on the fixture being alive. It is set
    // before TryInit, which may need it.
    Localization::SetConfigLoader([this] { return _assets->Localization(); });
    Localization::TryInit();
    Localization::SetLanguage("English");
    _config = *_assets->Config();
    _config.MinAdRound = 0;
    // The seed search measures its share of a frame on the clock: every reading moves it on a little.
    _time.SetAdvancePerRead(0.0005);
    (void)Denovra::Utility::EncryptedPlayerPrefs::SetObject(PreLevelScreen::HowToPlayShownKey, 1);
    Core::GameStatistics::Unload();
    Denovra::Utility::ServerController::SetReachabilityProbe([] { return false; });

    // The same length by which Step moves the clock, so fixed updates and frames keep pace.
    _scene.SetFixedDeltaTime(FrameTime);
    auto& services = _scene.Add(Engine::Object::Create("Game"));
    _generator = &services.AddChild("Table Generator").AddComponent<Core::TableGenerator>();
    _server = &services.AddChild("Server Controller").AddComponent<Denovra::Utility::ServerController>();
    // Both stay null when the assets hold no such entry. They point into _assets, which is
    // declared before _scene and therefore outlives the scene's objects.
    const nlohmann::json* soundConfig = nullptr;
    const nlohmann::json* mixer = nullptr;
    for (const auto* asset : _assets->All<Core::PresentationAsset>()) {
        if (asset->Type == "SoundConfig") soundConfig = &asset->Json;
        if (asset->Type == "AudioMixer") mixer = &asset->Json;
    }
    // Short clips under every name the game plays, so which sounds play can be read off the sources.
    auto output = Common::SoundOutput::Silent();
    const std::vector<float> samples(static_cast<std::size_t>(ClipLength * Engine::AudioFormat::SampleRate),
                                     0.1f);
    // The same clip name can be listed by several sounds, icons or rules; the lookup adds it once.
    // The lambda holds output by reference, so it may be called only until output is moved into
    // the sound controller.
    auto addClip = [&output, &samples](const std::string& name) {
        if (output->Clips().Find(name) == nullptr)
            output->Clips().Add(
                std::make_unique<Engine::AudioClip>(Engine::AudioClip::FromMono(name, samples)));
    };
    if (soundConfig != nullptr)
        for (const auto& info : (*soundConfig)["MenuSounds"])
            for (const auto& clip : info["AudioClips"]) addClip(clip.get<std::string>());
    for (const auto* icon : _assets->All<Core::CardIcon>())
        for (const auto& clip : icon->CharacterSounds) addClip(clip);
    for (const auto* rule : _assets->All<Core::Rule>())
        for (const auto& description : rule->Descriptions)
            for (const auto& clip : description.ClickSounds) addClip(clip);
    services.AddChild("Sound Controller")
        .AddComponent<Common::SoundController>(std::move(output), soundConfig, mixer);
    GameAssets::Set(_assets.get());
    _canvas = &services.AddChild(Engine::MakeCanvas("UI Canvas"));
    auto config = WindowCatalog(Theme::Default());
    // No screen opens by itself: each test shows the one it starts from.
    config.FirstScreen = ScreenType::None;
    _canvas->AddComponent<ScreenManager>(*_canvas, std::move(config));
    Step();
}

LevelFlowTest::~LevelFlowTest() {
    // The current game is global and would otherwise reach the next test. The scene is a member,
    // so its objects go only after this body, when the assets pointer is already null.
    if (Core::Game* game = Core::Game::Current()) game->Destroy();
    GameAssets::Set(nullptr);
    Core::GameStatistics::Unload();
    Denovra::Utility::ServerController::SetReachabilityProbe({});
    Localization::ResetForTests();
    Engine::Clock::Install(nullptr);
}

void LevelFlowTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Engine::InputState::Of(_scene).BeginFrame();
        // Readings of the clock add their own small advance, so a frame lasts slightly longer than
        // FrameTime on the clock.
        _time.Advance(FrameTime);
        _scene.Frame();
        if (_display) _display->RenderFrame();
    }
}

void LevelFlowTest::StepWithBackKey() {
    Engine::InputState::Of(_scene).BeginFrame();
    // Pressed after BeginFrame and before the scene's frame, so the key belongs to the frame that
    // is about to run.
    Engine::InputState::Of(_scene).PressBackKey();
    _time.Advance(FrameTime);
    _scene.Frame();
    if (_display) _display->RenderFrame();
}

void LevelFlowTest::StepSeconds(float seconds) {
    // Rounds up to whole frames: 0.5 s gives 15, and 0.01 s still gives one.
    Step(static_cast<int>(std::ceil(seconds / FrameTime)));
}

bool LevelFlowTest::StepUntilScreen(ScreenType type, float seconds) {
    // The state is tested before stepping, so a screen that is already settled costs no frame. The
    // limit counts frames, not clock readings: 5 s is about 150 steps.
    for (float waited = 0; waited <= seconds; waited += FrameTime) {
        if (CurrentScreen() == type && !ScreenManager::IsChangingScreen()) return true;
        Step();
    }
    return false;
}

bool LevelFlowTest::StepUntilShown(ScreenType type, float seconds) {
    for (float waited = 0; waited <= seconds; waited += FrameTime) {
        if (CurrentScreen() == type) return true;
        Step();
    }
    return false;
}

bool LevelFlowTest::StepUntilPopup(PopupType type, float seconds) {
    for (float waited = 0; waited <= seconds; waited += FrameTime) {
        const auto* popup = ScreenManager::CurrentPopup();
        if (popup != nullptr && popup->Type == type) return true;
        Step();
    }
    return false;
}

bool LevelFlowTest::Press(std::string_view handler) {
    return Engine::Button::Press(*_canvas, handler);
}

ScreenType LevelFlowTest::CurrentScreen() const {
    const auto* top = ScreenManager::CurrentScreen();
    return top ? top->Type : ScreenType::None;
}

Engine::Object* LevelFlowTest::Window(ScreenType type) const {
    // The template Screen in the header dereferences this result unchecked, so the window must
    // exist before that is used.
    return ScreenManager::Instance()->ExistingWindow(type);
}

Engine::Object* LevelFlowTest::Window(PopupType type) const {
    return ScreenManager::Instance()->ExistingWindow(type);
}

int LevelFlowTest::StoredCalls(std::string_view function) const {
    int count = 0;
    for (const auto& call : _server->Client().ReadRepository())
        if (call.FunctionName == function) ++count;
    return count;
}

void LevelFlowTest::WaitForSeed(float seconds) {
    // Running out of time does not fail the test; the loop just ends.
    for (float waited = 0; waited <= seconds && !_generator->BestSeedFound(); waited += FrameTime) Step();
}

Core::Game& LevelFlowTest::StartGame() {
    auto& game = Core::Game::Create<Core::NextRoundStatisticsSavedGame>(_config.InitialRounds, _config);
    // A game that already has rules keeps its round; only one without is moved on to its first.
    if (game.Rules.empty()) game.NextRound();
    _generator->Restart(false);
    return game;
}

namespace {

// Through the game screen while it is up (as its cells and buttons act), else on the game itself.
Core::GameActResult TryAct(Core::PlayerAction action, int x, int y) {
    if (GameScreen::Instance() != nullptr) return GameScreen::TryAct(action, x, y);
    return Core::Game::Current()->TryAct(action, x, y);
}

// Needs a current game with a table and a rule. A right act for a rule that is not a click passes
// 0, 0, since no card is meant. Otherwise the first card whose match equals `right` is clicked:
// with cards matching yes, no, yes, a right act takes the first and a wrong act the second. When
// no card fits, the click falls on 0, 0 whatever lies there, which is why LoseRound asks
// HasWrongCard first.
Core::GameActResult Act(bool right) {
    Core::Game& game = *Core::Game::Current();
    const Core::Rule& rule = *game.Table->GetRule();
    if (right && rule.Action != Core::PlayerAction::Click) return TryAct(rule.Action, 0, 0);
    for (const Core::Card* card : game.Table->Cards())
        if (rule.IsSatisfying(card) == right) return TryAct(Core::PlayerAction::Click, card->X, card->Y);
    return TryAct(Core::PlayerAction::Click, 0, 0);
}

}  // namespace

Core::GameActResult LevelFlowTest::ActRight() {
    return Act(true);
}
Core::GameActResult LevelFlowTest::ActWrong() {
    return Act(false);
}

void LevelFlowTest::PlayToGameScreen() {
    // A failed ASSERT returns from this helper only; the calling test goes on unless it checks for
    // the failure.
    ASSERT_TRUE(StepUntilScreen(ScreenType::PreLevel));
    WaitForSeed();
    ASSERT_TRUE(Press(PreLevelScreen::StartClickName));
    ASSERT_TRUE(StepUntilScreen(ScreenType::Game));
}

void LevelFlowTest::GenerateRound() {
    WaitForSeed();
    // The seed is read before Restart sets the search going for the following round.
    Core::Game::Current()->GenerateTable(_generator->BestSeed());
    _generator->Restart(true);
}

void LevelFlowTest::WinRound() {
    Core::Game& game = *Core::Game::Current();
    // The cap ends the loop if acts stop having effect: 200 acts of 3 frames are about 20 s. The
    // assertion below then reports the state.
    for (int acts = 0; game.State == Core::GameState::Playing && acts < 200; ++acts) {
        ActRight();
        Step(3);
    }
    ASSERT_EQ(game.State, Core::GameState::WonRound);
}

void LevelFlowTest::LoseRound() {
    Core::Game& game = *Core::Game::Current();
    // HasWrongCard is asked again before each act, because the table can change between acts.
    for (int acts = 0; game.State == Core::GameState::Playing && acts < 50 && HasWrongCard(); ++acts) {
        ActWrong();
        Step(3);
    }
    // Every card left is one the rules ask for: the round is lost on time (the game screen runs its clock).
    for (float waited = 0; game.State == Core::GameState::Playing && waited < 120; waited += FrameTime)
        Step();
    ASSERT_TRUE(game.State == Core::GameState::LostByAction || game.State == Core::GameState::LostByTime);
}

bool LevelFlowTest::HasWrongCard() const {
    const Core::Game& game = *Core::Game::Current();
    // Between rounds the game has no table; the answer is then false, as it is without a rule.
    const Core::Rule* rule = game.Table ? game.Table->GetRule() : nullptr;
    if (rule == nullptr) return false;
    for (const Core::Card* card : game.Table->Cards())
        if (!rule->IsSatisfying(card)) return true;
    return false;
}

void LevelFlowTest::Screenshot(const std::string& name) {
    if (!_display) return;
    // Draws once more, so the picture includes changes made since the last step.
    _display->RenderFrame();
    const auto folder = std::filesystem::path(MAIVOR_UI_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    const Base::Result<void> saved = _display->SaveScreenshot(folder / (name + ".png"));
    EXPECT_TRUE(saved) << saved.Error();
}

void LevelFlowTest::SetLanguage(std::string_view language) {
    Localization::SwitchLanguage(language);
}

}  // namespace Maivor::UI::Testing
