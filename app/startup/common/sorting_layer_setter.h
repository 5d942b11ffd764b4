#pragma once
// Puts every active drawing component below its object on one named drawing layer when it starts. The
// names are the game's sorting layers, in drawing order (later layers are drawn over earlier ones).
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/component.h"

namespace Maivor::Common {

inline constexpr std::array<std::string_view, 5> SortingLayers = {"Default", "Cards", "Effects", "Popups",
                                                                  "Overlay"};

// The toolkit's drawing layer of a sorting layer name; none for an unknown name.
std::optional<int> SortingLayerIndex(std::string_view name);

class SortingLayerSetter : public Engine::Component {
  public:
    explicit SortingLayerSetter(std::string layer) : _layer(std::move(layer)) {}

  protected:
    void Start() override;

  private:
    std::string _layer;
};

}  // namespace Maivor::Common
