#pragma once
// PreLevelAnimationPlayer: the character of the newest rule on the screen before a round, playing its
// pre-level animation, in one of the rule's colours, with its shadow on the ground below it. The
// character fades in with _alpha, which is applied to every picture of both copies after the animations
// of the frame have run.
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class Image;
class Object;
struct Sprite;
}  // namespace Engine

namespace Maivor::Core {
class CardIcon;
}

namespace Maivor::UI {

class PreLevelAnimationPlayer : public Engine::Component {
  public:
    // The picture of a character (owned elsewhere); nullptr when it has none.
    using SpriteOf = std::function<const Engine::Sprite*(const Core::CardIcon&)>;

    struct Parts {
        Engine::Color ShadowColor = Engine::Color(0, 0, 0, 90);
        Engine::Object* IconContainer = nullptr;    // where the character stands
        Engine::Object* ShadowContainer = nullptr;  // where its shadow lies
        SpriteOf Sprites;
        float FadeInTime = 0.35f;
    };

    explicit PreLevelAnimationPlayer(Parts parts) : _parts(std::move(parts)) {}

    // The live copies, for tests and screenshots; nullptr before the first frame of a visit.
    Engine::Object* Animation() const { return _animation; }
    Engine::Object* Shadow() const { return _shadow; }
    float Alpha() const { return _alpha; }

  protected:
    void OnEnable() override;
    void LateUpdate() override;

  private:
    Engine::Routine ShowCharacter();
    void Collect(Engine::Object& copy, Engine::Color color);

    Parts _parts;
    float _alpha = 0;
    Engine::Object* _animation = nullptr;
    Engine::Object* _shadow = nullptr;
    std::vector<Engine::Image*> _sprites;
};

}  // namespace Maivor::UI
