#pragma once
// CharacterGrayscaleEffect: greys a character picture out by GrayscaleFraction (0 = its own colour,
// 1 = mid grey), for pictures of characters not yet open or lost. The colour the image has when the
// effect is enabled is the one it blends from; an animation drives the fraction.
#include "engine/runtime/component.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class Image;
}

namespace Maivor::UI {

class CharacterGrayscaleEffect : public Engine::Component {
  public:
    static constexpr Engine::Color Gray{128, 128, 128, 255};

    explicit CharacterGrayscaleEffect(Engine::Image* image) : _image(image) {}

    float GrayscaleFraction = 0;

    // The colour of `original` blended towards mid grey (keeping its alpha) by `fraction`.
    static Engine::Color Blend(Engine::Color original, float fraction);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    Engine::Image* _image;
    Engine::Color _originalColor;
};

}  // namespace Maivor::UI
