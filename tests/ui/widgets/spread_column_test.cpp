#include "ui/widgets/spread_column.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/sdl/rect_transform.h"
#include "engine/sdl/widgets.h"
#include "tests/support/ui_fixture.h"
#include "ui/kit/place.h"

namespace {

using namespace Maivor::UI;

// A column over the canvas's height less a top and a bottom margin, holding three groups 200, 300 and 100
// high; the middle one (a 300 square) may grow by 100.
class SpreadColumnTest : public UiTesting::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Engine::Object& canvas = AddCanvas();
        column = &canvas.AddChild(MakeSpreadColumn(Place::Fill(0, Top, 0, 100)));
        spread = column->GetComponent<SpreadColumn>();
        for (float height : {200.0f, 300.0f, 100.0f}) {
            Engine::Object& item = column->AddChild(Engine::MakeRect("Item", {0, 0, height, height}));
            Place::Top(0, height, height).ApplyTo(Engine::RectTransform::Of(item));
            items.push_back(&item);
        }
        spread->Add(*items[0]);
        spread->Add(*items[1], 100, true);
        spread->Add(*items[2]);
        Frame();
    }
    // Moves the column's bottom edge; the column arranges itself in the next frame.
    void SetBottom(float bottom) {
        Place::Fill(0, Top, 0, bottom).ApplyTo(Engine::RectTransform::Of(*column));
        Frame();
    }
    float Height() const { return Engine::RectTransform::Of(*column).Size().Y; }
    Engine::Rect Area(int i) const {
        const Engine::Rect rect = Engine::RectTransform::Of(*items[static_cast<std::size_t>(i)]).WorldRect();
        return {rect.X, rect.Y - Top, rect.Width, rect.Height};  // from the column's top
    }

    static constexpr float Top = 100;
    Engine::Object* column = nullptr;
    SpreadColumn* spread = nullptr;
    std::vector<Engine::Object*> items;
};

TEST_F(SpreadColumnTest, ATallColumnSpreadsTheGapsEvenlyCappedAndKeepsTheStackCentred) {
    const float height = Height();
    ASSERT_GT(height, 1500);  // 1920 less the margins
    // The growing item took its whole growth, in width as much as in height.
    EXPECT_FLOAT_EQ(Area(1).Height, 400);
    EXPECT_FLOAT_EQ(Area(1).Width, 400);
    const float between = Area(1).Y - Area(0).Bottom();
    EXPECT_NEAR(Area(2).Y - Area(1).Bottom(), between, 0.01f);
    EXPECT_LE(between, SpreadColumn::Settings{}.MaxGap + 0.01f);
    EXPECT_GT(between, SpreadColumn::Settings{}.MinGap);
    // Above the first and below the last alike.
    EXPECT_NEAR(Area(0).Y, height - Area(2).Bottom(), 0.01f);
    // The room for the last item counts the others at their base height and the least gaps.
    EXPECT_FLOAT_EQ(spread->RoomFor(*items[2]), height - 200 - 300 - 4 * SpreadColumn::Settings{}.MinGap);
}

TEST_F(SpreadColumnTest, AShortColumnClosesTheGapsAndRunsFromTheTopAnInactiveItemTakesNoRoom) {
    struct Case {
        float Height;
    };
    for (const Case c : {Case{700}, Case{640}, Case{500}}) {
        SCOPED_TRACE(c.Height);
        SetBottom(1920 - Top - c.Height);
        ASSERT_FLOAT_EQ(Height(), c.Height);
        float last = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(Area(i).Y, last - 0.01f);  // in order, none over the one above
            last = Area(i).Bottom();
        }
        if (c.Height >= 600) {
            EXPECT_LE(last, c.Height + 0.01f);  // all inside
        } else {
            EXPECT_FLOAT_EQ(Area(0).Y, 0);  // too little room: from the top, no gaps, no growth
            EXPECT_FLOAT_EQ(Area(1).Y, 200);
            EXPECT_FLOAT_EQ(Area(1).Height, 300);
        }
    }
    // Without the first item the other two are spread over the whole height.
    SetBottom(100);
    items[0]->SetActive(false);
    spread->Arrange();
    EXPECT_NEAR(Area(1).Y, Height() - Area(2).Bottom(), 0.01f);
    EXPECT_LT(Area(1).Y, Height() / 2 - 200);
}

// A window made at the end of a frame is drawn before any LateUpdate: its column is laid out as it is
// enabled, with its items where the following frames keep them.
TEST_F(SpreadColumnTest, AColumnEnabledAfterTheFramesUpdatesIsArrangedAtOnce) {
    std::vector<Engine::Rect> arranged;
    for (int i = 0; i < 3; ++i) arranged.push_back(Area(i));
    column->SetActive(false);
    SetBottom(400);  // a new size while away
    column->SetActive(true);
    std::vector<Engine::Rect> atOnce;
    for (int i = 0; i < 3; ++i) atOnce.push_back(Area(i));
    Frame();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(atOnce[static_cast<std::size_t>(i)].Y, Area(i).Y) << "item " << i;
        EXPECT_FLOAT_EQ(atOnce[static_cast<std::size_t>(i)].Height, Area(i).Height) << "item " << i;
    }
    EXPECT_NE(Area(1).Y, arranged[1].Y) << "the new size moved the items";
}

}  // namespace
