#pragma once
// A headless display (software renderer) of a chosen size, a scene on a manual clock stepped by a fixed
// 1/30 s, a canvas in it, and the languages English and Russian from a small table (or the bundled
// tables, for screens that show the game's own texts).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/clock.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/display.h"
#include "engine/sdl/input.h"
#include "engine/sdl/widgets.h"
#include "framework/localization/localization.h"

namespace UiTesting {

class UiFixture : public ::testing::Test {
  protected:
    static constexpr float FrameTime = 1.0f / 30;

    void SetUp() override { Open(540, 960); }

    void TearDown() override {
        scene.reset();
        display.reset();
        Denovra::Localization::Localization::ResetForTests();
        Engine::Clock::Install(nullptr);
    }

    // (Re)opens the display at width × height pixels with an empty scene.
    void Open(int width, int height) {
        scene.reset();
        display.reset();
        Engine::Clock::Install(&time);
        Engine::DisplaySettings settings;
        settings.Headless = true;
        settings.Width = width;
        settings.Height = height;
        std::string error;
        display = Engine::Display::Open(settings, error);
        ASSERT_TRUE(display) << error;
        scene = std::make_unique<Engine::Scene>();
        scene->SetFixedDeltaTime(FrameTime);
    }

    // Languages from key/English/Russian rows; English is chosen.
    void UseLanguages(std::vector<std::array<std::string, 3>> rows) {
        using namespace Denovra::Localization;
        Localization::ResetForTests();
        LocalizationConfig config;
        config.Languages = {{"English", {{"good_localization", "True"}, {"key_not_found", "?"}}},
                            {"Russian", {{"good_localization", "True"}, {"key_not_found", "?"}}}};
        for (const auto& row : rows) {
            config.Languages[0].Dictionary.push_back({row[0], row[1]});
            config.Languages[1].Dictionary.push_back({row[0], row[2]});
        }
        Localization::SetConfigLoader([config] { return config; });
        Localization::SetLanguageStore(
            [this](std::string_view) { return _language; },
            [this](std::string_view, std::string_view value) { _language = std::string(value); });
        _language = "English";
        Localization::TryInit();
    }

    // The languages of a loaded asset folder; English is chosen.
    void UseTables(const Denovra::Localization::LocalizationConfig& config) {
        using namespace Denovra::Localization;
        Localization::ResetForTests();
        Localization::SetConfigLoader([config] { return config; });
        Localization::SetLanguageStore(
            [this](std::string_view) { return _language; },
            [this](std::string_view, std::string_view value) { _language = std::string(value); });
        _language = "English";
        Localization::TryInit();
    }

    Engine::Object& AddCanvas() { return scene->Add(Engine::MakeCanvas()); }
    // The scene's input: push pointer input and the accelerometer here before a frame.
    Engine::InputState& Input() { return Engine::InputState::Of(*scene); }
    // A press and release at a point of the canvas (units), over two frames.
    void Tap(const Engine::Canvas& canvas, Engine::Vector2 units) {
        const Engine::Vector2 pixels = canvas.CanvasToScreen(units);
        Input().BeginFrame();
        Input().PushPointer(Engine::PointerPhase::Down, pixels);
        Step();
        Input().BeginFrame();
        Input().PushPointer(Engine::PointerPhase::Up, pixels);
        Step();
    }

    void Frame() {
        Input().BeginFrame();
        Step();
    }
    // A frame with the input pushed since the last BeginFrame.
    void Step() {
        time.Advance(FrameTime);
        scene->Frame();
        display->RenderFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Frames until `seconds` of game time have passed (rounded up to whole frames).
    void Run(float seconds) {
        for (float passed = 0; passed < seconds - 1e-4f; passed += FrameTime) Frame();
    }

    Engine::ManualTimeSource time;
    std::unique_ptr<Engine::Display> display;
    std::unique_ptr<Engine::Scene> scene;

  private:
    std::optional<std::string> _language;
};

}  // namespace UiTesting
