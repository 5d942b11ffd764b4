#pragma once
#include "core/rules/asset.h"

namespace Maivor::Core {

struct Rgba {
    float R = 1, G = 1, B = 1, A = 1;
    bool operator==(const Rgba&) const = default;
};

// A card colour. Rules compare colours by asset, never by their RGBA tint.
class CardColor : public Asset {
  public:
    Rgba Color;
};

// A card category; icons list the categories they belong to. Compared by asset.
class CardCategory : public Asset {};

}  // namespace Maivor::Core
