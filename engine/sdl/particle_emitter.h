#pragma once
// ParticleEmitter: short-lived pieces that fly, turn and fade inside the element's rectangle — the bits
// of a removed card, the pieces of the crash effect. Each piece is a quad drawn around its position,
// rotated, tinted from StartColor to EndColor and scaled from StartScale to EndScale over its life; with
// a texture (a sprite's or a captured frame) each piece shows its Source region of it, so pieces cut from
// a picture of the screen move as parts of that picture.
//
// Pieces advance in the emitter's Update by the frame's game time (or the real frame time with
// UnscaledTime): velocity += Gravity·dt, velocity shrinks by Drag per second, position += velocity·dt,
// rotation += AngularVelocity·dt; a piece whose Age reaches its Lifetime is removed. Random bursts draw
// from the emitter's own generator (SetSeed), never from the global one, so they are reproducible and do
// not disturb the game's draws. At most Capacity() pieces live at once; emitting, updating and drawing
// allocate nothing once room for exactly that many is reserved (by SetCapacity, or by the first emission
// at the default capacity).
//
//   auto& pieces = crash.AddComponent<ParticleEmitter>();
//   pieces.SetTexture(capture.get());
//   pieces.EmitGrid({0, 0, 1080, 1920}, {0, 0, 540, 960}, 6, 10, motion);
#include <cstdint>
#include <vector>

#include "engine/sdl/graphic.h"
#include "engine/sdl/texture.h"

namespace Engine {

struct Particle {
    Vector2 Position;  // element units from its top left: the centre of the piece
    Vector2 Velocity;  // units per second
    Vector2 Size{16, 16};
    float Rotation = 0;         // degrees, clockwise
    float AngularVelocity = 0;  // degrees per second
    float Lifetime = 1;         // seconds
    float Age = 0;
    Color StartColor = Color::White();
    Color EndColor = Color::White();
    float StartScale = 1;
    float EndScale = 1;
    Rect Source;  // region of the texture in its pixels; empty: the whole texture
};

// What a random burst varies: each value is drawn uniformly between its two ends.
struct ParticleBurst {
    int Count = 10;
    Vector2 Origin;        // element units
    Vector2 OriginSpread;  // half extents of the box around Origin that pieces start in
    float MinSpeed = 100, MaxSpeed = 300;
    float MinAngle = 0, MaxAngle = 360;  // direction in degrees: 0 = right, 90 = down
    float MinSize = 8, MaxSize = 24;
    float MinLifetime = 0.5f, MaxLifetime = 1;
    float MinAngularVelocity = -180, MaxAngularVelocity = 180;
    Color StartColor = Color::White();
    Color EndColor = Color::White().WithAlpha(0);
    float StartScale = 1, EndScale = 1;
};

class ParticleEmitter : public Graphic {
  public:
    static constexpr std::size_t DefaultCapacity = 256;

    ParticleEmitter();

    Vector2 Gravity;  // units per second², y down
    float Drag = 0;   // fraction of the velocity lost per second, 0..1
    bool UnscaledTime = false;

    void SetTexture(const Texture* texture) { _texture = texture; }  // not owned
    const Texture* GetTexture() const { return _texture; }
    void SetSeed(std::uint64_t seed);
    std::size_t Capacity() const { return _capacity; }
    // Reserves room for exactly count pieces; pieces beyond a smaller count are dropped (the oldest stay).
    void SetCapacity(std::size_t count);

    // Adds one piece; false (nothing added) when Capacity() pieces already live.
    bool Emit(const Particle& particle);
    // Adds burst.Count random pieces (fewer when full); returns how many were added.
    int Burst(const ParticleBurst& burst);
    // Cuts area (element units) into columns × rows pieces, each showing its part of source (texture
    // pixels), moving as motion draws (its Origin and OriginSpread are not used: each piece starts at
    // its own place). Returns how many were added.
    int EmitGrid(const Rect& area, const Rect& source, int columns, int rows, const ParticleBurst& motion);
    void Clear() { _particles.clear(); }

    const std::vector<Particle>& Particles() const { return _particles; }
    std::size_t Count() const { return _particles.size(); }
    bool Empty() const { return _particles.empty(); }

    // Moves every piece on by seconds (the Update does this with the frame time).
    void Advance(float seconds);

    void Draw(const DrawContext& context) override;

  protected:
    void Update() override;

  private:
    void Reserve();
    float Draw01();
    float Between(float low, float high) { return low + (high - low) * Draw01(); }

    const Texture* _texture = nullptr;
    std::vector<Particle> _particles;
    std::size_t _capacity = 0;
    std::uint64_t _random = 0;
    // Laid out as SDL_Vertex (checked where it is drawn), kept so drawing allocates nothing once warm.
    struct DrawnVertex {
        float X, Y;
        std::uint8_t R, G, B, A;
        float U, V;
    };
    std::vector<DrawnVertex> _drawn;
};

}  // namespace Engine
