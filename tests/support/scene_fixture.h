#pragma once
// A scene driven frame by frame on a manual clock, and a component that writes its lifecycle calls into a
// journal ("a:Awake", "a:Update", ...).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/clock.h"
#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/scene.h"

namespace EngineTest {

using Journal = std::vector<std::string>;

class Recorder : public Engine::Component {
  public:
    Recorder(Journal& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}

    std::function<void()> OnUpdate;  // runs after the journal line of Update; may replace itself
    std::function<void()> OnStart;
    std::function<void()> OnDestroyed;

    void Note(const std::string& what) { _journal.push_back(_tag + ":" + what); }

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (OnStart) OnStart();
    }
    void Update() override {
        Note("Update");
        if (auto hook = OnUpdate) hook();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (OnDestroyed) OnDestroyed();
    }

  private:
    Journal& _journal;
    std::string _tag;
};

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Clock::Install(&time);
        scene = std::make_unique<Engine::Scene>();
    }
    void TearDown() override {
        scene.reset();
        Engine::Clock::SetTimeScale(1);
        Engine::Clock::Install(nullptr);
    }

    // Frames that each advance the manual clock by delta (real time and, scaled, game time).
    void Frames(int count, double delta = 0.25) {
        for (int i = 0; i < count; ++i) {
            time.Advance(delta);
            scene->Frame();
        }
    }

    // An object with one Recorder tagged like the object, added below parent (the scene root by default).
    Recorder& AddRecorded(const std::string& name, Engine::Object* parent = nullptr) {
        auto& object = (parent ? *parent : scene->Root()).AddChild(name);
        return object.AddComponent<Recorder>(journal, name);
    }

    // The journal since the last call.
    Journal Take() { return std::exchange(journal, {}); }

    Engine::ManualTimeSource time;
    std::unique_ptr<Engine::Scene> scene;
    Journal journal;
};

}  // namespace EngineTest
