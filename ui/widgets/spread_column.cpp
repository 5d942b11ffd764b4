/*
 * Stacks registered items down a column and shares out the height they leave free. Add records an
 * item and its size, LateUpdate watches the column's own size, and Arrange computes the growth and
 * gaps and then writes the positions. _arrangedSize links them: it holds the size last arranged
 * for, and Add sets it to an impossible value to force a new pass. Items are held by plain
 * pointer, so they must outlive their use here.
 */
#include "ui/widgets/spread_column.h"

#include <algorithm>

#include "engine/runtime/object.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/widgets.h"
#include "ui/kit/place.h"

namespace Maivor::UI {

namespace {

float BaseHeight(const Engine::RectTransform& rect, float baseSize, float maxGrow) {
    // A growing item's current height may include earlier growth, so its recorded base is used; a
    // fixed item is read live, which lets Arrange pick up a changed height.
    return (maxGrow > 0 ? baseSize : rect.SizeDelta.Y) * rect.Scale.Y;
}

}  // namespace

void SpreadColumn::Add(Engine::Object& item, float maxGrow, bool growWide) {
    const Engine::Vector2 size = Engine::RectTransform::Of(item).SizeDelta;
    _items.push_back({&item, size, std::max(0.0f, maxGrow), growWide});
    _arrangedSize = {-1, -1};
}

float SpreadColumn::RoomFor(const Engine::Object& item) const {
    float room = Engine::RectTransform::Of(GetObject()).Size().Y;
    int count = 0;
    for (const Item& other : _items) {
        if (!other.Object->ActiveSelf()) continue;
        ++count;
        if (other.Object == &item) continue;
        room -= BaseHeight(Engine::RectTransform::Of(*other.Object), other.BaseSize.Y, other.MaxGrow);
    }
    // There is one gap more than there are active items. In a column 1000 high with one other
    // active item of 300, an active item may take 1000 - 300 - 3 * 24 = 628. The result is
    // negative when the others already overfill the column.
    return room - static_cast<float>(count + 1) * _settings.MinGap;
}

void SpreadColumn::LateUpdate() {
    if (Engine::RectTransform::Of(GetObject()).Size() != _arrangedSize) Arrange();
}

void SpreadColumn::Arrange() {
    const float area = Engine::RectTransform::Of(GetObject()).Size().Y;
    _arrangedSize = Engine::RectTransform::Of(GetObject()).Size();
    // The heights as they stand, growing items at their base size.
    float total = 0, growRoom = 0;
    int count = 0;
    for (const Item& item : _items) {
        if (!item.Object->ActiveSelf()) continue;
        total += BaseHeight(Engine::RectTransform::Of(*item.Object), item.BaseSize.Y, item.MaxGrow);
        growRoom += item.MaxGrow;
        ++count;
    }
    if (count == 0) return;
    const float gaps = static_cast<float>(count + 1);
    // With an area of 1000, a fixed item of 300 and one of 200 that may grow by 200, both at scale
    // 1: spare is 1000 - 500 - 72 = 428, grown is min(200, 214) = 200 and gap is 300 / 3 = 100.
    // The items start at 100 and 500, and the last gap ends at 1000.
    const float spare = area - total - gaps * _settings.MinGap;
    const float grown = spare > 0 ? std::min(growRoom, spare * _settings.GrowShare) : 0;
    const float growth = growRoom > 0 ? grown / growRoom : 0;
    const float gap = std::clamp((area - total - grown) / gaps, 0.0f, _settings.MaxGap);
    // Height beyond MaxGap is halved above and below: a lone fixed item of 200 in 1000 has gaps of
    // 200 and starts at 200 + 200 = 400.
    float y = std::max(0.0f, (area - total - grown - gaps * gap) / 2) + gap;
    for (const Item& item : _items) {
        if (!item.Object->ActiveSelf()) continue;
        auto& rect = Engine::RectTransform::Of(*item.Object);
        if (item.MaxGrow > 0) {
            const float extra = item.MaxGrow * growth;
            // Built from the base size each time, so repeated passes do not add growth on growth.
            rect.SizeDelta.Y = item.BaseSize.Y + extra;
            if (item.GrowWide) rect.SizeDelta.X = item.BaseSize.X + extra;
        }
        rect.AnchorMin.Y = rect.AnchorMax.Y = 0;
        rect.Pivot.Y = 0;
        rect.AnchoredPosition.Y = y;
        y += rect.SizeDelta.Y * rect.Scale.Y + gap;
    }
}

std::unique_ptr<Engine::Object> MakeSpreadColumn(const Place& place, SpreadColumn::Settings settings) {
    auto column = Engine::MakeRect("Column", {0, 0, 100, 100});
    place.ApplyTo(Engine::RectTransform::Of(*column));
    column->AddComponent<SpreadColumn>(settings);
    return column;
}

Engine::Object& AddColumnRect(Engine::Object& column, std::string name, float height, float width) {
    auto& item = column.AddChild(Engine::MakeRect(std::move(name), {0, 0, width > 0 ? width : 1080, height}));
    (width > 0 ? Place::Top(0, width, height) : Place::TopRow(0, height))
        .ApplyTo(Engine::RectTransform::Of(item));
    return item;
}

}  // namespace Maivor::UI
