#pragma once
// The game's level flow in a test: the real assets and language tables, stored preferences in a temporary
// folder, the table generator, the sound controller on the silent output, the server link (offline: the
// remote calls it queues stay stored), and the screen manager with the game's windows on a canvas. Time
// moves only by Step: frames of a fixed length on a manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/play/game.h"
#include "core/records/game_statistics.h"
#include "core/rules/assets/asset_database.h"
#include "core/rules/game_config.h"
#include "core/rules/table_generator.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/button.h"
#include "engine/sdl/display.h"
#include "framework/localization/localization.h"
#include "framework/network/server_controller.h"
#include "tests/support/prefs_folder.h"
#include "ui/common/presentation_random.h"
#include "ui/common/sound_controller.h"
#include "ui/screen_manager.h"

namespace Maivor::UI::Testing {

class LevelFlowTest : public ::testing::Test {
  protected:
    static constexpr float FrameTime = 1.0f / 30;
    static constexpr double ClipLength = 0.2;  // seconds, every clip of the test

    LevelFlowTest();
    ~LevelFlowTest() override;

    // Frames of FrameTime; the manual clock moves with them, real time included.
    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // One frame in which the back key went down.
    void StepWithBackKey();
    // Steps until the screen of that type is current and no change is under way (at most `seconds`).
    bool StepUntilScreen(ScreenType type, float seconds = 5);
    // Steps until the screen of that type is current (enabled), the page flip perhaps still running.
    bool StepUntilShown(ScreenType type, float seconds = 5);
    bool StepUntilPopup(PopupType type, float seconds = 5);
    // Presses the front-most button with that handler, as a tap would; false when there is none.
    bool Press(std::string_view handler);

    ScreenType CurrentScreen() const;
    Engine::Object* Window(ScreenType type) const;
    Engine::Object* Window(PopupType type) const;
    template <typename T>
    T& Screen(ScreenType type) const {
        return *Window(type)->GetComponent<T>();
    }

    // The calls of that remote function waiting in the stored queue.
    int StoredCalls(std::string_view function) const;
    // A new current game made as the pre-level screen makes it, with the test's configuration.
    Core::Game& StartGame();
    // One act through the game screen (on the game while it is not up), as a tap, a shake or a sing would do
    // it: on a card (or the act) the table's current rule asks for, or on a card it does not name.
    Core::GameActResult ActRight();
    Core::GameActResult ActWrong();
    // Pre-level screen → start → game screen, the seed found first.
    void PlayToGameScreen();
    // The round's table from the seed the search found, as the pre-level screen's start does.
    void GenerateRound();
    // Acts right, one act every few frames, until the round is won; then the post-level screen.
    void WinRound();
    // Acts wrong until the round is lost (on time when every card left is a right one).
    void LoseRound();
    bool HasWrongCard() const;

    // Searches a seed for the prepared round (as the generator does between rounds) until it is found.
    void WaitForSeed(float seconds = 5);

    // Draws the frame and writes it to <build>/screenshots/<name>.png for a person to look at.
    void Screenshot(const std::string& name);
    void SetLanguage(std::string_view language);

    // A tall phone (19.5:9), drawn at half the canvas's size.
    static constexpr int DisplayWidth = 540;
    static constexpr int DisplayHeight = 1170;

    StorageTesting::PrefsFolder _prefs;
    std::unique_ptr<Engine::Display> _display;
    Engine::ManualTimeSource _time;
    std::unique_ptr<Core::AssetDatabase> _assets;
    Engine::Scene _scene;
    Engine::Object* _canvas = nullptr;
    Core::TableGenerator* _generator = nullptr;
    // The game's configuration, except that a continuation may be offered from the first round on.
    Core::GameConfig _config;
    Denovra::Utility::ServerController* _server = nullptr;
};

}  // namespace Maivor::UI::Testing
