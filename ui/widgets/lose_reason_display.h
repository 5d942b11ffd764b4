#pragma once
// LoseReasonDisplay: why the current game ended, its round and score, and a character beside it. The key
// of the reason is also what the statistics record for a finished game.
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/component.h"

namespace Engine {
class Image;
class Text;
struct Sprite;
}  // namespace Engine

namespace Maivor::Core {
class CardIcon;
}

namespace Maivor::UI {

class LoseReasonDisplay : public Engine::Component {
  public:
    struct Parts {
        std::vector<const Engine::Sprite*> CharacterSprites;  // pictures to choose from
        // The picture of a character, for showing the one a lost game's reason names (optional).
        std::function<const Engine::Sprite*(const Core::CardIcon&)> CharacterOf;
        Engine::Image* CharacterImage = nullptr;  // optional
        Engine::Text* LoseReasonText = nullptr;
        Engine::Text* RoundText = nullptr;     // optional
        std::vector<Engine::Text*> ScoreText;  // optional
    };

    explicit LoseReasonDisplay(Parts parts) : _parts(std::move(parts)) {}

    // The localisation key of the reason the current game ended: lost by errors, the key naming the last
    // tapped card's character and the rule's act; otherwise the rule's own lose text (or, for a game won
    // as a whole, its message). A game lost by errors with no card ever tapped gives the rule's lose text.
    static std::string GetAutoLoseReasonKey();
    // "lose_" + the icon's asset name + "_" + the act named by the lose key ("lose_Owl_tap").
    static std::string GetErrorLoseReasonKey(const std::string& loseKey,
                                             const Core::CardIcon& lastClickedIcon);

  protected:
    void OnEnable() override;

  private:
    Parts _parts;
};

}  // namespace Maivor::UI
