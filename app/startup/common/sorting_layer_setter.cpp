/*
 * At start, turns a layer name into its position in SortingLayers and gives that number to the
 * graphics of the object and its descendants.
 */
#include "app/startup/common/sorting_layer_setter.h"

#include "engine/runtime/log.h"
#include "engine/runtime/object.h"
#include "engine/sdl/graphic.h"

namespace Maivor::Common {
namespace {

void SetLayer(Engine::Object& object, int layer) {
    // Stops the whole branch: children of an inactive object keep their layer, whereas a disabled
    // graphic below is skipped alone.
    if (!object.ActiveSelf()) return;
    std::vector<Engine::Graphic*> graphics;
    object.GetComponents(graphics);
    for (Engine::Graphic* graphic : graphics)
        if (graphic->Enabled()) graphic->SetLayer(layer);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) SetLayer(object.Child(i), layer);
}

}  // namespace

std::optional<int> SortingLayerIndex(std::string_view name) {
    // The position is the layer number, so "Popups" gives 3.
    for (std::size_t i = 0; i < SortingLayers.size(); ++i)
        if (SortingLayers[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

void SortingLayerSetter::Start() {
    const std::optional<int> layer = SortingLayerIndex(_layer);
    if (!layer) {
        Engine::Log::Error("Unknown sorting layer: " + _layer);
        return;
    }
    SetLayer(GetObject(), *layer);
}

}  // namespace Maivor::Common
