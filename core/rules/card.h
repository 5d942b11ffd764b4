#pragma once
#include <string>

#include "core/rules/card_icon.h"

namespace Maivor::Core {

// One card on a table. X and Y always name the cell that holds it.
struct Card {
    int Number = 0;
    const CardIcon* Icon = nullptr;
    const CardColor* Color = nullptr;
    int X = 0;
    int Y = 0;

    // "(Red Cat 7)": colour name, icon name, number.
    std::string ToString() const;
};

}  // namespace Maivor::Core
