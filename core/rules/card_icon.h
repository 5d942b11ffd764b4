#pragma once
#include <string>
#include <vector>

#include "core/rules/asset.h"
#include "core/rules/card_color.h"

namespace Maivor::Core {

class CardIcon;

struct ColorUnlock {
    int RoundsToUnlock = 0;
    const CardColor* Color = nullptr;
};

struct NumberUnlock {
    int RoundsToUnlock = 0;
    int Number = 0;
    // Numbers 1 to 10, all open from the first round: the list a new icon starts with.
    static std::vector<NumberUnlock> DefaultList();
};

struct IconReplacement {
    const CardIcon* Replacement = nullptr;
    int RoundsToUnlock = 0;
    bool ReplaceAtRandom = false;
    bool ReplaceAfterRemove = false;
    bool OnlySelectedVerbs = false;
    std::vector<std::string> ReplacementVerbs;
};

// Overrides the tint of one colour when a card of this icon is drawn; rules still see the CardColor.
struct ColorReplacement {
    const CardColor* OldColor = nullptr;
    Rgba NewColor;
};

class CardIcon : public Asset {
  public:
    SpriteRef Sprite;
    bool CanJump = false;
    int JumpRoundsToUnlock = 0;
    std::vector<const CardCategory*> Categories;
    std::vector<ColorUnlock> ColorUnlocks;
    std::vector<NumberUnlock> NumberUnlocks = NumberUnlock::DefaultList();
    std::vector<IconReplacement> IconReplacements;
    std::vector<ColorReplacement> ColorFixes;
    VisualTemplateRef PreLevelAnimation;
    std::vector<SoundClipRef> CharacterSounds;

    bool HasCategory(const CardCategory* category) const;
    // The tint a card of this icon in this colour is drawn with.
    Rgba DisplayColor(const CardColor& color) const;
};

}  // namespace Maivor::Core
