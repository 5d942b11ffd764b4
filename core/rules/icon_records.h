#pragma once
// Small records the rules engine passes around about icons.
#include <vector>

#include "core/rules/card_icon.h"

namespace Maivor::Core {

// One icon introduced in the current game.
struct IconUnlockInfo {
    const CardIcon* Icon = nullptr;
    int RoundsPlayed = 0;
    int LastOpenedDifficulityIndex = 0;
};

// What table generation may place of one icon. Order matters: generation draws list indices.
struct GenerationIconInfo {
    const CardIcon* Icon = nullptr;
    std::vector<const CardColor*> Colors;
    std::vector<int> Numbers;
    int RoundsPlayed = 0;

    // The colours and numbers of the icon open at the unlock's rounds played, in configured order.
    static GenerationIconInfo From(const IconUnlockInfo& unlock);
};

// One icon/colour/number combination that may occur on a table.
struct IconColorNumberInfo {
    const CardIcon* Icon = nullptr;
    const CardColor* Color = nullptr;
    int Number = 0;
};

}  // namespace Maivor::Core
