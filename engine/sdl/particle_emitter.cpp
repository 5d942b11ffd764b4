/*
 * Simulates a bounded set of short-lived quads and draws them as one triangle list. Burst and
 * EmitGrid build pieces from random draws and pass them to Emit, which enforces the capacity;
 * Advance then moves them and removes the expired, and Draw rebuilds the vertices from those left.
 * The order of the random draws is part of the result: the same seed and calls repeat the same
 * pieces, so reordering the lines that draw changes how an effect looks.
 */
#include "engine/sdl/particle_emitter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/runtime/clock.h"
#include "engine/sdl/render_geometry.h"

namespace Engine {
namespace {

// Draw hands DrawnVertex data to SDL through a cast, so both must be laid out alike: 8 bytes of
// position, 4 of colour, 8 of texture coordinates. The build stops if SDL's side differs.
static_assert(sizeof(SDL_Vertex) == 20 && offsetof(SDL_Vertex, tex_coord) == 12);

constexpr float DegreesToRadians = static_cast<float>(M_PI) / 180;
constexpr int VerticesPerPiece = 6;

}  // namespace

// No room is reserved here; an emitter that never emits holds no particle storage.
ParticleEmitter::ParticleEmitter() : _capacity(DefaultCapacity) {
    SetRaycastTarget(false);
    SetSeed(1);
}

void ParticleEmitter::SetSeed(std::uint64_t seed) {
    _random = seed;
}

float ParticleEmitter::Draw01() {
    // splitmix64: small, fast and good enough for how pieces fly.
    std::uint64_t z = (_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and cannot
    // round up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
}

void ParticleEmitter::SetCapacity(std::size_t count) {
    _capacity = count;
    // New pieces are appended and removal keeps the order, so cutting the tail drops the newest.
    if (_particles.size() > count) _particles.resize(count);
    Reserve();
}

void ParticleEmitter::Reserve() {
    // Exactly the capacity: an emitter per removed card holds a few pieces, and room for many more in
    // each of those that play at once would add up.
    if (_particles.capacity() != _capacity) {
        // reserve() never shrinks a vector, so the pieces move into a fresh one and the old
        // storage is freed with kept. SetCapacity trims first, so the copy fits in the reserved
        // room.
        std::vector<Particle> kept;
        kept.reserve(_capacity);
        kept.assign(_particles.begin(), _particles.end());
        _particles.swap(kept);
    }
    // The old vertices are not copied, since Draw refills the list from empty. The default 256
    // pieces need room for 1536 vertices.
    if (_drawn.capacity() != _capacity * VerticesPerPiece) {
        std::vector<DrawnVertex> drawn;
        drawn.reserve(_capacity * VerticesPerPiece);
        _drawn.swap(drawn);
    }
}

bool ParticleEmitter::Emit(const Particle& particle) {
    // A piece without a positive lifetime is refused too; Draw divides by Lifetime.
    if (_particles.size() >= _capacity || particle.Lifetime <= 0) return false;
    // Reached at the first emission when SetCapacity was not called. After it, push_back has room
    // and does not reallocate.
    if (_particles.capacity() < _capacity) Reserve();
    _particles.push_back(particle);
    return true;
}

int ParticleEmitter::Burst(const ParticleBurst& burst) {
    int added = 0;
    for (int i = 0; i < burst.Count; ++i) {
        Particle piece;
        // Braces evaluate left to right, so x is drawn before y; the sequence depends on that.
        piece.Position = {burst.Origin.X + Between(-burst.OriginSpread.X, burst.OriginSpread.X),
                          burst.Origin.Y + Between(-burst.OriginSpread.Y, burst.OriginSpread.Y)};
        const float angle = Between(burst.MinAngle, burst.MaxAngle) * DegreesToRadians;
        const float speed = Between(burst.MinSpeed, burst.MaxSpeed);
        piece.Velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // One draw serves both sides, so burst pieces are square.
        const float size = Between(burst.MinSize, burst.MaxSize);
        piece.Size = {size, size};
        piece.Lifetime = Between(burst.MinLifetime, burst.MaxLifetime);
        piece.AngularVelocity = Between(burst.MinAngularVelocity, burst.MaxAngularVelocity);
        piece.StartColor = burst.StartColor;
        piece.EndColor = burst.EndColor;
        piece.StartScale = burst.StartScale;
        piece.EndScale = burst.EndScale;
        // A refused piece has already used its draws, so the next burst continues from further
        // along the sequence.
        if (!Emit(piece)) break;
        ++added;
    }
    return added;
}

int ParticleEmitter::EmitGrid(const Rect& area, const Rect& source, int columns, int rows,
                              const ParticleBurst& motion) {
    if (columns <= 0 || rows <= 0) return 0;
    const float width = area.Width / static_cast<float>(columns),
                height = area.Height / static_cast<float>(rows);
    const float sourceWidth = source.Width / static_cast<float>(columns),
                sourceHeight = source.Height / static_cast<float>(rows);
    int added = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            Particle piece;
            // The half cell gives the centre, which Position means. An area 1080 wide in 6 columns
            // has cells of 180, with centres at 90, 270 and so on.
            piece.Position = {area.X + (static_cast<float>(column) + 0.5f) * width,
                              area.Y + (static_cast<float>(row) + 0.5f) * height};
            piece.Size = {width, height};
            piece.Source = {source.X + static_cast<float>(column) * sourceWidth,
                            source.Y + static_cast<float>(row) * sourceHeight, sourceWidth, sourceHeight};
            // Only motion's angles, speeds, lifetimes, spins, colours and scales are used; Count
            // and the sizes are ignored, as the grid sets both.
            const float angle = Between(motion.MinAngle, motion.MaxAngle) * DegreesToRadians;
            const float speed = Between(motion.MinSpeed, motion.MaxSpeed);
            piece.Velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
            piece.Lifetime = Between(motion.MinLifetime, motion.MaxLifetime);
            piece.AngularVelocity = Between(motion.MinAngularVelocity, motion.MaxAngularVelocity);
            piece.StartColor = motion.StartColor;
            piece.EndColor = motion.EndColor;
            piece.StartScale = motion.StartScale;
            piece.EndScale = motion.EndScale;
            // Pieces are added row by row, so a full emitter lacks the lower part: a 20 × 20 grid
            // in an empty emitter of 256 gets 12 whole rows and 16 pieces of the next.
            if (!Emit(piece)) return added;
            ++added;
        }
    }
    return added;
}

void ParticleEmitter::Advance(float seconds) {
    if (seconds <= 0) return;
    // Raising to the power of the step makes drag independent of the frame rate: Drag 0.75 keeps
    // half the velocity over 0.5 s, and two such steps keep the 0.25 that one full second does.
    // The clamp prevents a negative base, which would give NaN.
    const float keep = std::pow(1 - std::clamp(Drag, 0.0f, 1.0f), seconds);
    for (Particle& piece : _particles) {
        piece.Age += seconds;
        // Velocity changes before position, so each step moves by the new velocity. From rest,
        // Gravity 100 over 0.1 s without drag gives velocity 10 and a move of 1 unit.
        piece.Velocity = (piece.Velocity + Gravity * seconds) * keep;
        piece.Position = piece.Position + piece.Velocity * seconds;
        piece.Rotation += piece.AngularVelocity * seconds;
    }
    std::erase_if(_particles, [](const Particle& piece) { return piece.Age >= piece.Lifetime; });
}

void ParticleEmitter::Update() {
    Advance(UnscaledTime ? Clock::UnscaledDeltaTime() : Clock::DeltaTime());
}

void ParticleEmitter::Draw(const DrawContext& context) {
    const Color color = EffectiveColor(context.Alpha);
    if (color.A == 0 || _particles.empty()) return;
    const float textureWidth = _texture ? static_cast<float>(_texture->Width()) : 1;
    const float textureHeight = _texture ? static_cast<float>(_texture->Height()) : 1;
    _drawn.clear();
    for (const Particle& piece : _particles) {
        // Emit accepts a piece with any Age, so the ratio is clamped rather than assumed to be
        // within 0 and 1.
        const float life = std::clamp(piece.Age / piece.Lifetime, 0.0f, 1.0f);
        const Color tint = Lerp(piece.StartColor, piece.EndColor, life) * color;
        if (tint.A == 0) continue;
        const float scale = Lerp(piece.StartScale, piece.EndScale, life);
        const float halfWidth = piece.Size.X * scale / 2, halfHeight = piece.Size.Y * scale / 2;
        const float turn = piece.Rotation * DegreesToRadians;
        const float cosine = std::cos(turn), sine = std::sin(turn);
        // Texture coordinates run from 0 to 1, so this default shows the whole texture when Source
        // is empty.
        Rect uv{0, 0, 1, 1};
        if (_texture && piece.Source.Width > 0 && piece.Source.Height > 0)
            uv = {piece.Source.X / textureWidth, piece.Source.Y / textureHeight,
                  piece.Source.Width / textureWidth, piece.Source.Height / textureHeight};
        DrawnVertex corners[4];
        // Corners go clockwise from the top left; the signs also pick the matching texture edge
        // below.
        const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            const float x = signs[i][0] * halfWidth, y = signs[i][1] * halfHeight;
            // With y pointing down, a positive angle turns clockwise: at 90 degrees the offset
            // (10, 0) becomes (0, 10), below the centre. The turn happens in element units, before
            // the context's scale.
            const Vector2 local{piece.Position.X + x * cosine - y * sine,
                                piece.Position.Y + x * sine + y * cosine};
            const Vector2 at = context.ToPixels(Vector2{context.Area.X + local.X * context.Scale.X,
                                                        context.Area.Y + local.Y * context.Scale.Y});
            corners[i] = {at.X,
                          at.Y,
                          tint.R,
                          tint.G,
                          tint.B,
                          tint.A,
                          uv.X + (signs[i][0] > 0 ? uv.Width : 0),
                          uv.Y + (signs[i][1] > 0 ? uv.Height : 0)};
        }
        // Two triangles share the diagonal from corner 0 to corner 2. These six entries are what
        // VerticesPerPiece reserves for.
        for (int index : {0, 1, 2, 0, 2, 3}) _drawn.push_back(corners[index]);
    }
    // Every piece may have been skipped as fully transparent.
    if (_drawn.empty()) return;
    RenderGeometry(context.Renderer, _texture, reinterpret_cast<const SDL_Vertex*>(_drawn.data()),
                   static_cast<int>(_drawn.size()), nullptr, 0);
}

}  // namespace Engine
