#pragma once
// A headless display (software renderer) of a chosen size, a scene on a manual clock stepped by a fixed
// 1/30 s, a canvas in it, and languages: English and Russian from a small table, or the game's own tables
// for windows that show the game's texts. Screenshots go to the build's screenshot folder for a person to
// look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/clock.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/display.h"
#include "engine/sdl/input.h"
#include "engine/sdl/widgets.h"
#include "framework/localization/language_table.h"
#include "framework/localization/localization.h"

namespace UiTesting {

class UiFixture : public ::testing::Test {
  protected:
    static constexpr float FrameTime = 1.0f / 30;
    // A phone of 19.5:9 at half its pixels.
    static constexpr int TallPhoneWidth = 540;
    static constexpr int TallPhoneHeight = 1170;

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
        auto opened = Engine::Display::Open(settings);
        ASSERT_TRUE(opened) << opened.Error();
        display = std::move(*opened);
        scene = std::make_unique<Engine::Scene>();
        scene->SetFixedDeltaTime(FrameTime);
    }

    // Languages from key/English/Russian rows; English is chosen.
    void UseLanguages(std::vector<std::array<std::string, 3>> rows) {
        using namespace Denovra::Localization;
        LocalizationConfig config;
        config.Languages = {{"English", {{"good_localization", "True"}, {"key_not_found", "?"}}},
                            {"Russian", {{"good_localization", "True"}, {"key_not_found", "?"}}}};
        for (const auto& row : rows) {
            config.Languages[0].Dictionary.push_back({row[0], row[1]});
            config.Languages[1].Dictionary.push_back({row[0], row[2]});
        }
        InstallLanguages(std::move(config));
    }

    // The game's own language tables (assets/localization); English is chosen.
    void UseGameLanguages() {
        using namespace Denovra::Localization;
        LocalizationConfig config;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(MAIVOR_SOURCE_DIR) / "assets/localization"))
            if (entry.path().extension() == ".tsv") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::string error;
            ASSERT_TRUE(ReadLanguageTable(file, config, error)) << error;
        }
        InstallLanguages(std::move(config));
    }

    void SetLanguage(std::string_view language) {
        Denovra::Localization::Localization::SwitchLanguage(language);
    }

    Engine::InputState& Input() { return Engine::InputState::Of(*scene); }
    Engine::Object& AddCanvas() { return scene->Add(Engine::MakeCanvas()); }

    // One frame with the input pushed before it (by the callback), then drawn.
    template <typename PushInput>
    void Frame(PushInput&& push) {
        Input().BeginFrame();
        push();
        time.Advance(FrameTime);
        scene->Frame();
        display->RenderFrame();
    }
    void Frame() {
        Frame([] {});
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Frames until `seconds` of game time have passed (rounded up to whole frames).
    void Run(float seconds) {
        for (float passed = 0; passed < seconds - 1e-4f; passed += FrameTime) Frame();
    }
    void PressBackKey() {
        Frame([this] { Input().PressBackKey(); });
    }
    // A tap in canvas units: down in one frame, up in the next (the click lands in the second).
    void Tap(Engine::Vector2 units) {
        const Engine::Vector2 pixels = ToPixels(units);
        Frame([&] { Input().PushPointer(Engine::PointerPhase::Down, pixels); });
        Frame([&] { Input().PushPointer(Engine::PointerPhase::Up, pixels); });
    }
    Engine::Vector2 ToPixels(Engine::Vector2 units) const {
        const Engine::Canvas* canvas =
            Engine::Canvas::All().empty() ? nullptr : Engine::Canvas::All().front();
        return canvas ? canvas->CanvasToScreen(units) : units;
    }

    // The colour drawn at a point of the canvas (canvas units), in the last drawn frame.
    Engine::Color PixelAt(Engine::Vector2 units) {
        const Engine::Vector2 p = ToPixels(units);
        return display->ReadPixel(static_cast<int>(p.X), static_cast<int>(p.Y));
    }

    // Saves the last drawn frame as <build>/screenshots/<name>.png and returns the path.
    std::filesystem::path Screenshot(const std::string& name) {
        const std::filesystem::path folder = MAIVOR_UI_SCREENSHOT_DIR;
        std::filesystem::create_directories(folder);
        const auto file = folder / (name + ".png");
        const Base::Result<void> saved = display->SaveScreenshot(file);
        EXPECT_TRUE(saved) << saved.Error();
        return file;
    }

    Engine::ManualTimeSource time;
    std::unique_ptr<Engine::Display> display;
    std::unique_ptr<Engine::Scene> scene;

  private:
    void InstallLanguages(Denovra::Localization::LocalizationConfig config) {
        using namespace Denovra::Localization;
        Localization::ResetForTests();
        Localization::SetConfigLoader([config] { return config; });
        Localization::SetLanguageStore(
            [this](std::string_view) { return _language; },
            [this](std::string_view, std::string_view value) { _language = std::string(value); });
        _language = "English";
        Localization::TryInit();
    }

    std::optional<std::string> _language;
};

}  // namespace UiTesting
