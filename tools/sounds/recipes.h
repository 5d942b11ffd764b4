#pragma once
// What each of the game's sounds is made of.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sounds/sound.h"

namespace Maivor::Sounds {

// A short effect by clip name: click sounds ("pop1" .. "pop4", "chime1", "note3", "crunch1", "purr1",
// "rattle1", "whoosh1", ...: a family and a variant number) and menu sounds ("next_screen_1", "close_2",
// "timer_warning", "game_lost", "rule_changed", "window_hidden", "game_won"). nullopt for a family that has
// no recipe.
std::optional<Sound> MakeEffect(std::string_view name);
// The clip names MakeEffect always makes, whether or not the assets name them yet.
std::vector<std::string> StandardEffects();

// A character's voice; variant 1, 2, ... A character without a recipe of its own gets a voice whose
// pitch and vowel come from its name.
Sound MakeVoice(std::string_view character, int variant);
// Whether the character (lower case, as in "hedgehog") has a voice recipe of its own.
bool HasVoiceRecipe(std::string_view character);

// A piece of music in bars of equal length: start points and the restart point fall on bar lines.
struct Music {
    Sound Clip;
    double BarSeconds = 0;
    std::vector<double> StartPoints;
    double RestartPoint = 0;
};
Music MakeMenuMusic();  // played looped as a whole
Music MakeGameMusic();  // an intro of two bars, then a phrase the game loops from RestartPoint

}  // namespace Maivor::Sounds
