/*
 * Checks that the effect tints an image from the colour it had when the effect was added towards
 * mid grey, by the fraction set before each frame.
 */
#include "ui/effects/character_grayscale_effect.h"

#include <gtest/gtest.h>

#include "engine/sdl/image.h"
#include "tests/support/ui_fixture.h"

namespace {

using Maivor::UI::CharacterGrayscaleEffect;

class GrayscaleTest : public UiTesting::UiFixture {};

TEST_F(GrayscaleTest, BlendsTheColourItWasEnabledWithTowardsGreyKeepingItsAlpha) {
    auto object = Engine::MakeImage("Character", {0, 0, 100, 100}, Engine::Color{200, 40, 0, 180});
    auto& image = *object->GetComponent<Engine::Image>();
    auto& effect = object->AddComponent<CharacterGrayscaleEffect>(&image);
    AddCanvas().AddChild(std::move(object));
    struct Case {
        float Fraction;
        Engine::Color Shown;
    };
    // At 0.5 each channel lands halfway to 128: 200 gives 164, 40 gives 84, 0 gives 64. The
    // closing return to 0 must restore the first colour exactly, which a tint blended from its own
    // last result could not do.
    for (const Case& c : {Case{0, {200, 40, 0, 180}}, Case{0.5f, {164, 84, 64, 180}},
                          Case{1, {128, 128, 128, 180}}, Case{0, {200, 40, 0, 180}}}) {
        effect.GrayscaleFraction = c.Fraction;
        Frame();
        EXPECT_EQ(image.Tint(), c.Shown)
            << c.Fraction;  // always from the remembered colour, never compounded
    }
}

}  // namespace
