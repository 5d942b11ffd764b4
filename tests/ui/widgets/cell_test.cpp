// The colour-blind mode on a card: its colour's mark shows while the mode is on, and follows the card.
#include "ui/widgets/cell.h"

#include "core/rules/card.h"
#include "core/rules/card_color.h"
#include "core/rules/card_icon.h"
#include "engine/sdl/image.h"
#include "tests/ui/window_fixture.h"
#include "ui/common/color_blind_mode.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;
using Maivor::Common::ColorBlindMode;

class CellTest : public WindowFixture {
  protected:
    Engine::Object& Glyph(Engine::Object& cell) {
        Engine::Object& body = cell.Child(0);
        for (std::size_t i = 0; i < body.ChildCount(); ++i)
            if (body.Child(i).Name() == "Glyph") return body.Child(i);
        ADD_FAILURE() << "the cell has no Glyph";
        return cell;
    }
    Maivor::Core::Card CardOf(std::string_view icon, std::string_view color) {
        return {7, assets->Find<Maivor::Core::CardIcon>(icon), assets->Find<Maivor::Core::CardColor>(color)};
    }
};

TEST_F(CellTest, TheColoursMarkShowsOnlyInTheColourBlindModeAndFollowsTheCard) {
    Engine::Object& object = AddCanvas().AddChild(BuildCell(Theme::Default(), 300));
    Cell& cell = *object.GetComponent<Cell>();
    Maivor::Core::Card red = CardOf("Owl", "Red"), blue = CardOf("Fox", "Blue");
    cell.ShowCard(&red);
    Frame();
    EXPECT_FALSE(Glyph(object).ActiveSelf());

    ColorBlindMode::SetEnabled(true);
    cell.ShowCard(&red);
    ASSERT_TRUE(Glyph(object).ActiveSelf());
    EXPECT_EQ(Glyph(object).GetComponent<Engine::Image>()->GetSprite(), &Art::Asset("glyphs/Red.svg"));
    cell.ShowCard(&blue);
    EXPECT_EQ(Glyph(object).GetComponent<Engine::Image>()->GetSprite(), &Art::Asset("glyphs/Blue.svg"));
    Frames(10);
    Screenshot("cell_color_blind");

    // Switched off meanwhile (on the options screen over a paused round): the cell follows when it is
    // shown again.
    ColorBlindMode::SetEnabled(false);
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_FALSE(Glyph(object).ActiveSelf());
    // An empty cell shows no mark.
    ColorBlindMode::SetEnabled(true);
    cell.ShowCard(nullptr);
    EXPECT_FALSE(Glyph(object).ActiveSelf());
}

}  // namespace
}  // namespace UiTesting
