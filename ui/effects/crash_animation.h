#pragma once
// CrashAnimation: the end of a lost game. It captures the screen as it was drawn last and breaks the
// picture into Columns × Rows pieces (particles of an emitter, each showing its part of the picture) that
// burst apart from the middle, spin, fall and fade, while the next screen appears behind them. It
// removes itself Lifetime seconds after the picture was captured; at once when the renderer loses its
// render targets (the picture with them), or when a screen change begins after the one it covered.
#include <cstdint>
#include <memory>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/promise.h"
#include "engine/sdl/geometry.h"
// Complete: the inline constructor destroys the owned picture when it throws.
#include "engine/sdl/texture.h"

namespace Engine {
class ParticleEmitter;
}  // namespace Engine

namespace Maivor::UI {

struct Theme;
class ScreenBase;

class CrashAnimation : public Engine::Component {
  public:
    static constexpr float DefaultLifetime = 1.2f;
    static constexpr int Columns = 6;
    static constexpr int Rows = 10;

    CrashAnimation(Engine::Object* container, Engine::ParticleEmitter* pieces,
                   float lifetime = DefaultLifetime)
        : _container(container), _pieces(pieces), _lifetime(lifetime) {}

    // Resolved once the captured picture is in place (the shards show the old screen).
    Engine::Promise<> Play();
    bool IsPlaying() const { return _playing; }
    const Engine::Texture* Picture() const { return _picture.get(); }
    const Engine::ParticleEmitter* Pieces() const { return _pieces; }

  protected:
    void Awake() override;
    // While the pieces fly they stay over every window, the next screen and its page turn included.
    void LateUpdate() override;

  private:
    Engine::Routine Run(Engine::Promise<> captured);
    // Cuts the picture of the container's area (size units) into the pieces and sets them flying.
    void BreakUp(Engine::Vector2 size);

    Engine::Object* _container;
    Engine::ParticleEmitter* _pieces;
    float _lifetime;
    std::unique_ptr<Engine::Texture> _picture;
    bool _playing = false;
    // The screen the crash happened on, the one shown under the pieces, and whether the change to that
    // one has finished.
    const ScreenBase* _crashedOn = nullptr;
    const ScreenBase* _shownUnder = nullptr;
    bool _shownUnderSettled = false;
    std::uint64_t _capturedAtReset = 0;  // the display's count of lost render targets at the capture
};

// The effect over the whole canvas.
std::unique_ptr<Engine::Object> BuildCrashAnimation(const Theme& theme);

}  // namespace Maivor::UI
