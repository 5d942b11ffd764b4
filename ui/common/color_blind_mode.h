#pragma once
// ColorBlindMode: the colour-blind option. While it is on, every card also carries its colour's mark (a
// shape of its own for each colour, assets/glyphs/<colour name>.svg), so no colour has to be told by its
// hue alone. A stored switch ("ColorBlindMode": 1 on, 0 off; off while absent or while the store is not
// open), read at each use so that it always follows the store.
#include <string_view>

namespace Maivor::Common {

class ColorBlindMode {
  public:
    static constexpr std::string_view Key = "ColorBlindMode";

    static bool Enabled();
    static void SetEnabled(bool on);
};

}  // namespace Maivor::Common
