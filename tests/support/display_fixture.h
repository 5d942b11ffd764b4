#pragma once
// A headless display (software renderer) of a chosen size, 540 × 960 pixels unless a test opens another,
// a scene on a manual clock stepped by a fixed 1/30 s, and helpers to press, drag and read pixels in canvas
// units.
#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/clock.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/display.h"
#include "engine/sdl/input.h"
#include "engine/sdl/widgets.h"

namespace TestSupport {

class DisplayFixture : public ::testing::Test {
  protected:
    static constexpr float FrameTime = 1.0f / 30;
    // A phone of 19.5:9 at half its pixels.
    static constexpr int TallPhoneWidth = 540;
    static constexpr int TallPhoneHeight = 1170;

    void SetUp() override { Open(540, 960); }

    void TearDown() override {
        scene.reset();
        display.reset();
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

    // The scene's input: push pointer, text and keys here before a frame.
    Engine::InputState& Input() { return Engine::InputState::Of(*scene); }
    // A canvas added to the scene.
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
    // Canvas units → window pixels, through the first canvas (units as they are without one).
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

    Engine::ManualTimeSource time;
    std::unique_ptr<Engine::Display> display;
    std::unique_ptr<Engine::Scene> scene;
};

}  // namespace TestSupport
