#pragma once
// A headless display (software renderer, 540 × 960 pixels, so the 1080 × 1920 canvas is drawn at half
// size), a scene on a manual clock stepped by a fixed 1/30 s, and helpers to press, drag and read pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/runtime/clock.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/display.h"
#include "engine/sdl/input.h"
#include "engine/sdl/widgets.h"

namespace EngineSdlTest {

class SdlFixture : public ::testing::Test {
  protected:
    static constexpr float FrameTime = 1.0f / 30;

    void SetUp() override {
        Engine::Clock::Install(&_time);
        Engine::DisplaySettings settings;
        settings.Headless = true;
        auto opened = Engine::Display::Open(settings);
        ASSERT_TRUE(opened) << opened.Error();
        display = std::move(*opened);
        scene = std::make_unique<Engine::Scene>();
        scene->SetFixedDeltaTime(FrameTime);
    }

    void TearDown() override {
        scene.reset();
        display.reset();
        Engine::Clock::Install(nullptr);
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
        _time.Advance(FrameTime);
        scene->Frame();
        display->RenderFrame();
    }
    void Frame() {
        Frame([] {});
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // Canvas units → window pixels (the canvas is drawn at half size).
    static Engine::Vector2 Pixels(Engine::Vector2 units) { return {units.X / 2, units.Y / 2}; }
    void Tap(Engine::Vector2 units) {
        Frame([&] { Input().PushPointer(Engine::PointerPhase::Down, Pixels(units)); });
        Frame([&] { Input().PushPointer(Engine::PointerPhase::Up, Pixels(units)); });
    }
    Engine::Color PixelAt(Engine::Vector2 units) {
        const Engine::Vector2 p = Pixels(units);
        return display->ReadPixel(static_cast<int>(p.X), static_cast<int>(p.Y));
    }

    Engine::ManualTimeSource _time;
    std::unique_ptr<Engine::Display> display;
    std::unique_ptr<Engine::Scene> scene;
};

}  // namespace EngineSdlTest
