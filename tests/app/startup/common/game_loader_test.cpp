// The loading scene: the progress bar follows the staged load of the game scene, and the game scene
// replaces the loading scene.
#include <gtest/gtest.h>

#include <vector>

#include "app/startup/common/game_loader.h"
#include "app/startup/common/loading_scene.h"
#include "app/startup/common/scene_catalog.h"
#include "engine/runtime/log.h"
#include "tests/support/display_fixture.h"

namespace AppTest {
namespace {

using namespace Maivor::Common;

class GameLoaderTest : public TestSupport::DisplayFixture {
  protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ClearScenes();
    }
    void TearDown() override {
        ClearScenes();
        DisplayFixture::TearDown();
    }

    // A game scene of `steps` steps; each step notes the frame it ran in.
    void RegisterTestGame(int steps) {
        RegisterScene(GameLoader::GameSceneName, [this, steps](Engine::Scene& scene) {
            auto load = std::make_unique<SceneLoadOperation>();
            for (int i = 0; i < steps; ++i)
                load->AddStep("step " + std::to_string(i), [this] { _stepFrames.push_back(_frame); });
            load->SetActivation([this, &scene] {
                _barAtSwitch = _bar->Value();
                for (std::size_t i = 0; i < scene.Root().ChildCount(); ++i) scene.Root().Child(i).Destroy();
                _game = &scene.Add(Engine::Object::Create(GameLoader::GameSceneName));
            });
            return load;
        });
    }

    struct FrameRecord {
        float Bar;
        float Progress;
        bool LoadingAlive;
        bool GameIn;
    };

    bool InRoot(const Engine::Object* object) const {
        for (std::size_t i = 0; i < scene->Root().ChildCount(); ++i)
            if (&scene->Root().Child(i) == object) return true;
        return false;
    }

    // Runs frames until the loading scene has been replaced (at most `limit`), noting the bar after each
    // frame before the switch. The loading scene is freed at the end of the switch frame.
    std::vector<FrameRecord> RunLoad(int limit) {
        Engine::Object& loading = scene->Add(BuildLoadingScene());
        _bar = loading.GetComponent<LoadingProgressBar>();
        auto* loader = loading.GetComponent<GameLoader>();
        std::vector<FrameRecord> records;
        for (_frame = 0; _frame < limit; ++_frame) {
            time.Advance(FrameTime);
            scene->Frame();
            display->RenderFrame();
            if (_game) {
                records.push_back({_barAtSwitch, -1, InRoot(&loading), true});
                break;
            }
            records.push_back({_bar->Value(), loader->Operation() ? loader->Operation()->Progress() : -1,
                               InRoot(&loading), false});
        }
        return records;
    }

    std::vector<int> _stepFrames;
    Engine::Object* _game = nullptr;
    LoadingProgressBar* _bar = nullptr;
    float _barAtSwitch = -1;
    int _frame = 0;
};

TEST_F(GameLoaderTest, TheBarFillsStepByStepAndReachesTheLastProgressBeforeTheSwitch) {
    RegisterTestGame(4);
    const std::vector<FrameRecord> records = RunLoad(20);
    // One step a frame, from the first frame on, then the switch in the frame after the last step.
    EXPECT_EQ(_stepFrames, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(records.size(), 5u);
    // The first frame shows the empty bar the load began with; from then on the bar shows the frame's
    // progress.
    const float expected[] = {0, 0.5f, 0.75f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(records[i].Bar, expected[i]) << "frame " << i;
        if (i > 0) {
            EXPECT_FLOAT_EQ(records[i].Bar, records[i].Progress) << "frame " << i;
        }
        EXPECT_TRUE(records[i].LoadingAlive);
        EXPECT_FALSE(records[i].GameIn);
    }
    // The switch frame: the game scene is in, the loading scene is gone, and the bar showed the progress
    // of the last frame before the switch when the switch came.
    EXPECT_TRUE(records[4].GameIn);
    EXPECT_FALSE(records[4].LoadingAlive);
    EXPECT_FLOAT_EQ(records[4].Bar, records[3].Progress);
    EXPECT_EQ(scene->Root().ChildCount(), 1u);
    EXPECT_EQ(&scene->Root().Child(0), _game);
}

TEST_F(GameLoaderTest, AnUnknownGameSceneIsLoggedAndTheLoadingSceneStays) {
    Engine::LogCapture log;
    const std::vector<FrameRecord> records = RunLoad(3);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records.back().LoadingAlive);
    EXPECT_FLOAT_EQ(records.back().Bar, 0);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Scene not found: Game"}));
}

TEST(SceneLoadOperationTest, ProgressCountsStepsAndDoneOnlyAfterActivation) {
    SceneLoadOperation load;
    int activations = 0;
    load.AddStep("a", [] {});
    load.AddStep("b", [] {});
    load.SetActivation([&activations] { ++activations; });
    EXPECT_EQ(load.NextStepName(), "a");
    EXPECT_FLOAT_EQ(load.Progress(), 0);
    load.Advance();
    EXPECT_FLOAT_EQ(load.Progress(), 0.5f);
    load.Advance();
    EXPECT_FLOAT_EQ(load.Progress(), 1);
    EXPECT_FALSE(load.IsDone());
    load.Advance();
    EXPECT_TRUE(load.IsDone());
    load.Advance();
    EXPECT_EQ(activations, 1);
}

}  // namespace
}  // namespace AppTest
