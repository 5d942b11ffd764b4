#include "ui/widgets/counting_numbers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime/clock.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/text.h"
#include "engine/sdl/widgets.h"

using namespace Maivor::UI;

namespace {

constexpr float FrameTime = 0.1f;

// A counter of one text, counting 100 units per second, stepped in frames of 0.1 s.
class CountingNumbersTest : public ::testing::Test {
  protected:
    CountingNumbersTest() {
        Engine::Clock::Install(&_time);
        _scene.SetFixedDeltaTime(FrameTime);
    }
    ~CountingNumbersTest() override { Engine::Clock::Install(nullptr); }

    CountingNumbers& Make(float power = 3, std::string format = "0") {
        auto object = Engine::MakeText("Total", {0, 0, 300, 80}, "");
        _text = object->GetComponent<Engine::Text>();
        CountingNumbers::Settings settings;
        settings.Format = std::move(format);
        settings.CurvePower = power;
        settings.CountingTimeByDifference = [](float difference) { return difference / 100; };
        auto& numbers = object->AddComponent<CountingNumbers>(std::move(settings));
        _scene.Add(std::move(object));
        return numbers;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            _time.Advance(FrameTime);
            _scene.Frame();
        }
    }
    std::string Shown() const { return _text->Content(); }

    Engine::ManualTimeSource _time;
    Engine::Scene _scene;
    Engine::Text* _text = nullptr;
};

TEST_F(CountingNumbersTest, CountsUpEasingOutAndStopsAtTheEnd) {
    auto& numbers = Make();
    numbers.SetInstant(10);
    EXPECT_EQ(Shown(), "10");
    numbers.CountTo(110);  // one second
    EXPECT_EQ(Shown(), "10");
    // 10 + 100 × (1 − (1 − t)³): fast at first, slow towards the end, exactly the end value at t = 1.
    for (int frame = 1; frame <= 12; ++frame) {
        Step();
        const double t = std::min(frame * 0.1, 1.0);
        EXPECT_NEAR(numbers.Current(), 10 + 100 * (1 - std::pow(1 - t, 3)), 0.01) << frame;
        EXPECT_EQ(Shown(), std::to_string(std::lround(numbers.Current())));
        EXPECT_EQ(numbers.IsCounting(), frame < 10) << frame;
    }
    EXPECT_EQ(Shown(), "110");
}

// A screen sets its totals in its own OnEnable, which on its first showing runs before the counters'
// Awake: the value must show all the same.
TEST_F(CountingNumbersTest, AValueSetBeforeTheCounterWokeShows) {
    auto object = Engine::MakeText("Total", {0, 0, 300, 80}, "");
    auto& text = *object->GetComponent<Engine::Text>();
    auto& numbers = object->AddComponent<CountingNumbers>(CountingNumbers::Settings{});
    numbers.SetInstant(40);
    EXPECT_EQ(text.Content(), "40");
    _scene.Add(std::move(object));
    Step();
    EXPECT_EQ(text.Content(), "40");
}

TEST_F(CountingNumbersTest, ANewCountStartsFromWhereTheLastOneStood) {
    auto& numbers = Make();
    numbers.SetInstant(0);
    numbers.CountTo(200);
    Step(5);
    const float midway = numbers.Current();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 200);
    numbers.CountTo(-50);  // down again, from the value reached
    EXPECT_FLOAT_EQ(numbers.Current(), midway);
    Step(40);
    EXPECT_EQ(Shown(), "-50");
    numbers.SetInstant(7);
    EXPECT_FALSE(numbers.IsCounting());
    EXPECT_EQ(Shown(), "7");
}

TEST_F(CountingNumbersTest, NoDistanceOrAnOddPowerNeverShowsGarbage) {
    auto& numbers = Make(2.5f, "0.0");
    numbers.SetInstant(3);
    numbers.CountTo(3);  // a duration of 0
    Step();
    EXPECT_EQ(Shown(), "3.0");
    numbers.CountTo(4);
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_FALSE(std::isnan(numbers.Current()));
    }
    EXPECT_EQ(Shown(), "4.0");
}

}  // namespace
