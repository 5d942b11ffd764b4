#pragma once
// DebugUI: the debug panel inside the pause screen (shown on builds that carry the debug tools, see
// debug_build.h). It shows the game's score, difficulty stage and, while help is on, the rule of the table;
// switches the help marks on cards and the frozen round clock; picks the removal animation used for every
// removed card (each configured pair in turn, then back to the automatic choice); and sets the automatic
// player's speed with a slider. The three switches are static: the game screen, its grid and its cells
// read them.
//
// Handlers for test scripts: "DebugUI.HelpToggleClick true|false", "DebugUI.FreezeTimeToggleClick
// true|false", "DebugUI.ChangeAnimation".
#include <memory>
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"

namespace Engine {
class Text;
}

namespace Maivor::Core {
struct ActionAnimationPair;
class IconActionAnimationMap;
}  // namespace Maivor::Core

namespace Maivor::UI {

struct Theme;
class KitSlider;

class DebugUI : public Engine::Component {
  public:
    static constexpr const char* HelpToggleHandler = "DebugUI.HelpToggleClick";
    static constexpr const char* FreezeTimeToggleHandler = "DebugUI.FreezeTimeToggleClick";
    static constexpr const char* ChangeAnimationHandler = "DebugUI.ChangeAnimation";
    static constexpr const char* AutoAnimationName = "Auto Animation";

    // Cells show "+" on the cards the table's rule names.
    static inline bool EnableHelp = false;
    // The game screen passes zero frame time: the round's clock stands still.
    static inline bool FreezeTime = false;
    // The removal animation for every removed card, or none for the one the rule's verb picks.
    static inline const Core::ActionAnimationPair* AnimationOverride = nullptr;

    // An on/off switch of the panel: two pills, the one in force lit.
    struct Switch {
        Engine::Object* On = nullptr;
        Engine::Object* Off = nullptr;
    };
    struct Parts {
        Engine::Text* ScoreLabel = nullptr;
        Engine::Text* DifficultyLabel = nullptr;
        Engine::Object* DebugRuleLabel = nullptr;  // a label: shown only while help is on
        Engine::Text* CurrentAnimationName = nullptr;
        Switch HelpToggle;
        Switch TimeFreezeToggle;
        KitSlider* BotSpeedSlider = nullptr;
        Engine::Text* BotSpeedValue = nullptr;
    };

    // iconAnimations: the configuration's removal animations (not owned; none: the game's assets').
    DebugUI(const Theme& theme, Parts parts, const Core::IconActionAnimationMap* iconAnimations);

    void HelpToggleClick(bool on);
    void FreezeTimeToggleClick(bool on);
    void ChangeAnimation();
    void OnBotSpeedChanged();

    const Core::IconActionAnimationMap* IconAnimations() const;

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void ShowSwitch(const Switch& toggle, bool on) const;
    void ShowBotSpeed(float speed);

    const Theme& _theme;
    Parts _parts;
    const Core::IconActionAnimationMap* _iconAnimations;
    int _currentIconAnimationIndex = 0;
    // What the labels show, so they are only rewritten when it changes.
    int _shownScore = -1;
    int _shownDifficulty = -1;
    const void* _shownRule = nullptr;
};

// The panel's rows from the top of its place, DebugUIHeight tall in all: the labels, the two switches, the
// animation button and the speed slider; `width` is the place's width.
constexpr float DebugUIHeight = 290;
std::unique_ptr<Engine::Object> BuildDebugUI(const Theme& theme, float width);

}  // namespace Maivor::UI
