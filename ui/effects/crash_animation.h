#pragma once
// CrashAnimation: the end of a lost game. It captures the screen as it was drawn last and breaks the
// picture into shards that fly apart, spin and fall, while the next screen appears behind them. It
// removes itself Lifetime seconds after the picture was captured.
#include <memory>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/promise.h"
#include "engine/sdl/geometry.h"
// Complete: the inline constructor destroys the owned picture when it throws.
#include "engine/sdl/texture.h"

namespace Engine {
class Triangles;
}  // namespace Engine

namespace Maivor::UI {

struct Theme;

class CrashAnimation : public Engine::Component {
  public:
    static constexpr float DefaultLifetime = 2.2f;
    static constexpr int Columns = 6;
    static constexpr int Rows = 10;

    CrashAnimation(Engine::Object* container, Engine::Triangles* renderer, float lifetime = DefaultLifetime)
        : _container(container), _renderer(renderer), _lifetime(lifetime) {}

    // Resolved once the captured picture is in place (the shards show the old screen).
    Engine::Promise<> Play();
    bool IsPlaying() const { return _playing; }
    const Engine::Texture* Picture() const { return _picture.get(); }

  protected:
    void Awake() override;
    void Update() override;

  private:
    struct Shard {
        Engine::Vector2 Centre;
        Engine::Vector2 Corners[3];  // relative to the centre
        Engine::Vector2 Velocity;
        float Spin;  // radians per second
    };
    Engine::Routine Run(Engine::Promise<> captured);
    void BreakUp(Engine::Vector2 size);
    void Place(float time);

    Engine::Object* _container;
    Engine::Triangles* _renderer;
    float _lifetime;
    std::unique_ptr<Engine::Texture> _picture;
    std::vector<Shard> _shards;
    float _time = 0;
    bool _playing = false;
};

// The effect over the whole canvas.
std::unique_ptr<Engine::Object> BuildCrashAnimation(const Theme& theme);

}  // namespace Maivor::UI
