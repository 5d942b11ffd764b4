/*
 * Runs a ticker over small language tables and checks which message it shows and where its text
 * stands. Each test installs its languages before it builds the ticker, then reads the text in the
 * ticker's first child. The position starts at 0, falls as the text moves left and returns to 0
 * with a new message.
 */
#include "ui/widgets/ticker.h"

#include <gtest/gtest.h>

#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "tests/support/ui_fixture.h"
#include "ui/kit/theme.h"

namespace {

using namespace Maivor::UI;
using Denovra::Localization::Localization;

class TickerTest : public UiTesting::UiFixture {
  protected:
    Engine::Object& AddTicker() {
        Engine::Object& canvas = AddCanvas();
        Engine::Object& ticker = canvas.AddChild(BuildTicker(Theme{}, {0, 0, 1000, 60}, 40));
        Frame();
        return ticker;
    }
    static const std::string& Shown(const Engine::Object& ticker) {
        return ticker.Child(0).GetComponent<Engine::Text>()->Content();
    }
};

TEST_F(TickerTest, ScrollsAMessageOutAndStartsTheNextAtTheRightEdge) {
    // Only one key counts as a ticker message, so the next message is "Hello" again and the
    // restart shows in the position alone.
    UseLanguages({{{"ticker_1", "Hello", "Привет"}}, {{"other", "Not news", "Не новость"}}});
    Engine::Object& ticker = AddTicker();
    EXPECT_EQ(Shown(ticker), "Hello");
    auto& text = Engine::RectTransform::Of(ticker.Child(0));
    const float distance = ticker.GetComponent<Ticker>()->MaxAnchoredX();
    EXPECT_GT(distance, 1100);  // the strip, the wait and the text
    const float step = Ticker::DefaultMoveSpeed * FrameTime;
    float previous = text.AnchoredPosition.X;
    int frames = 0;
    // The cap of 3000 frames, 100 s of game time, ends the loop even if the text never starts
    // over.
    for (; frames < 3000; ++frames) {
        Frame();
        if (text.AnchoredPosition.X > previous) break;  // started over
        EXPECT_NEAR(text.AnchoredPosition.X, previous - step, 1e-3);
        previous = text.AnchoredPosition.X;
    }
    EXPECT_EQ(text.AnchoredPosition.X, 0);
    // Movement goes in whole frame steps, so the last position seen may differ from the distance
    // by up to one step.
    EXPECT_NEAR(-previous, distance, step);  // it left once the whole distance was covered
}

TEST_F(TickerTest, ALanguageSwitchShowsAMessageOfTheNewLanguageAtOnce) {
    UseLanguages({{{"ticker_1", "Hello", "Привет"}}});
    Engine::Object& ticker = AddTicker();
    // Moves the text away from 0 first; otherwise the position check below would pass without a
    // reset.
    Run(2);
    Localization::SetLanguage("Russian");
    EXPECT_EQ(Shown(ticker), "Привет");
    EXPECT_EQ(Engine::RectTransform::Of(ticker.Child(0)).AnchoredPosition.X, 0);
}

TEST_F(TickerTest, WithoutTickerKeysItShowsNothing) {
    UseLanguages({{{"other", "Not news", "Не новость"}}});
    Engine::Object& ticker = AddTicker();
    EXPECT_EQ(Shown(ticker), "");
}

}  // namespace
