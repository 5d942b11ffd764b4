#pragma once
// SpreadColumn: lays its items out top to bottom inside its own rectangle, so a window uses the height of
// any display instead of leaving an empty band under its content. Each item keeps its height (its size
// times its scale); growing items take part of the height left over, up to their own limit; the rest is
// spread evenly over the gaps above, between and below the items, at most MaxGap each, and what is still
// left goes above and below the whole stack alike, so it stays centred. With too little height the gaps
// shrink (to nothing at worst) and the stack runs from the top.
//
//   auto& column = root->AddChild(MakeSpreadColumn(Place::Fill(0, 240, 0, 330)));
//   auto& spread = *column.GetComponent<SpreadColumn>();
//   spread.Add(column.AddChild(group));     // a rect of fixed height with its parts inside
//   spread.Add(ring, 160, true);            // up to 160 taller, and as much wider (a square stays square)
//
// Items are placed by their top edge (anchored to the column's top, their pivot at their top); their
// horizontal placement is kept. Inactive items take no room. The column arranges itself when its size
// changes; call Arrange() after an item changed its height.
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class Object;
}

namespace Maivor::UI {

struct Place;

class SpreadColumn : public Engine::Component {
  public:
    struct Settings {
        float MinGap = 24;       // the gaps before growing items take any of the room
        float MaxGap = 200;      // no gap grows past this
        float GrowShare = 0.5f;  // the share of the spare room that growing items may take
    };

    explicit SpreadColumn(Settings settings) : _settings(settings) {}
    SpreadColumn() = default;

    // An item below the column's object. `maxGrow`: how much taller it may become (its children follow it
    // by their anchors); `growWide`: it grows as much wider as it grows taller.
    void Add(Engine::Object& item, float maxGrow = 0, bool growWide = false);
    void Arrange();
    // The height that `item` may take: the column's less every other item at its base height and the
    // least gaps.
    float RoomFor(const Engine::Object& item) const;

  protected:
    // Arranged as soon as it is enabled too: a window shown at the end of a frame is drawn laid out.
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override;

  private:
    struct Item {
        Engine::Object* Object = nullptr;
        Engine::Vector2 BaseSize;  // the size before growing (growing items only)
        float MaxGrow = 0;
        bool GrowWide = false;
    };

    Settings _settings;
    std::vector<Item> _items;
    Engine::Vector2 _arrangedSize{-1, -1};
};

// An empty rect placed by `place`, holding a SpreadColumn.
std::unique_ptr<Engine::Object> MakeSpreadColumn(const Place& place, SpreadColumn::Settings settings = {});

// A new child of the column for it to place (SpreadColumn::Add it): an empty rect `height` high, `width`
// wide and centred, or as wide as the column with width 0. The item's parts go inside it.
Engine::Object& AddColumnRect(Engine::Object& column, std::string name, float height, float width = 0);

}  // namespace Maivor::UI
