#include "ui/input/shake_detector.h"

#include <gtest/gtest.h>

#include "tests/support/ui_fixture.h"

namespace {

using namespace Maivor::UI;

class ShakeDetectorTest : public UiTesting::UiFixture {
  protected:
    ShakeDetector& Add() {
        object = &scene->Add(Engine::Object::Create("Shake Detector"));
        return object->AddComponent<ShakeDetector>();
    }
    // A frame with the accelerometer reading `g`.
    void FrameAt(Engine::Vector3 g) {
        Frame([&] { Input().SetAccelerationOverride(g); });
    }
    Engine::Object* object = nullptr;
};

TEST_F(ShakeDetectorTest, AtRestNeverAJoltForTheFramesItLastsOnly) {
    Add();
    const Engine::Vector3 flat{0, 0, -1};
    for (int i = 0; i < 60; ++i) {
        FrameAt(flat);  // the smoothed value climbs from zero to gravity: never a shake
        EXPECT_FALSE(ShakeDetector::IsShaking()) << i;
    }
    FrameAt({2.2f, 0, -1});
    EXPECT_TRUE(ShakeDetector::IsShaking());
    FrameAt({-1.8f, 0, -1});
    EXPECT_TRUE(ShakeDetector::IsShaking());
    for (int i = 0; i < 30; ++i) FrameAt(flat);
    EXPECT_FALSE(ShakeDetector::IsShaking());
    // A slow tilt to the side follows the reading and stays under the threshold.
    for (int i = 0; i <= 30; ++i) {
        FrameAt({static_cast<float>(i) / 30, 0, -1});
        EXPECT_FALSE(ShakeDetector::IsShaking()) << i;
    }
}

TEST_F(ShakeDetectorTest, DisabledReadsFalse) {
    ShakeDetector& detector = Add();
    for (int i = 0; i < 30; ++i) FrameAt({0, 0, -1});
    FrameAt({3, 0, -1});
    ASSERT_TRUE(ShakeDetector::IsShaking());
    detector.SetEnabled(false);
    EXPECT_FALSE(ShakeDetector::IsShaking());
    FrameAt({-3, 0, -1});
    EXPECT_FALSE(ShakeDetector::IsShaking());
}

}  // namespace
