#pragma once
// The building blocks every recipe uses: envelopes, partials, plucked strings, filtered noise and a small
// formant voice. Everything is deterministic: noise comes from seeded generators.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "tools/sounds/sound.h"

namespace Maivor::Sounds {

// A value that changes over a sound's time (seconds from its start).
using Contour = std::function<double(double)>;
Contour Constant(double value);
// Straight segments through (time, value) points; flat before the first and after the last.
Contour Line(std::initializer_list<std::array<double, 2>> points);

double NoteHertz(int midiNote);

// Linear rise over attack, then an exponential fall with time constant decay.
double AttackDecay(double t, double attack, double decay);
// A smooth bump: 0 at 0 and at length, 1 in the middle.
double Bump(double t, double length);

class Noise {
  public:
    explicit Noise(std::uint32_t seed) : _state(seed * 2654435761u + 1) {}
    float Next();  // uniform in [-1, 1]

  private:
    std::uint32_t _state;
};

// A second-order filter (the usual audio cookbook forms); the centre may move while it runs.
class Biquad {
  public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, double hertz, double q) : _kind(kind) { Tune(hertz, q); }
    void Tune(double hertz, double q);
    float Process(float x);

  private:
    Kind _kind;
    double _b0 = 0, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

struct Partial {
    double Ratio;  // of the fundamental
    double Weight;
    double Attack;  // seconds
    double Decay;   // seconds (time constant)
};

// A sum of sine partials over a moving fundamental, each with its own envelope, times amplitude.
Sound Partials(double seconds, const Contour& hertz, std::initializer_list<Partial> partials,
               const Contour& amplitude = Constant(1));

// A plucked string (Karplus-Strong); brightness 0..1 keeps more of the attack's high end.
Sound Pluck(double hertz, double seconds, double brightness, std::uint32_t seed);

// Noise through a band-pass whose centre follows hertz.
Sound FilteredNoise(double seconds, const Contour& hertz, double q, const Contour& amplitude,
                    std::uint32_t seed);

// A formant voice: a buzzing source at pitch f0 shaped by three resonances (a vowel), which may glide.
struct Vowel {
    double F1, F2, F3;
};
constexpr Vowel VowelA{800, 1250, 2600};
constexpr Vowel VowelE{500, 1800, 2500};
constexpr Vowel VowelI{300, 2200, 2900};
constexpr Vowel VowelO{500, 850, 2500};
constexpr Vowel VowelU{320, 700, 2300};
constexpr Vowel Nasal{280, 1100, 2400};
using VowelContour = std::function<Vowel(double)>;
VowelContour Glide(Vowel from, Vowel to, double start, double end);
// bandwidth: of the resonances in hertz (wider is breathier and softer); vibrato: depth as a fraction of f0.
Sound Voice(double seconds, const Contour& f0, const VowelContour& vowel, const Contour& amplitude,
            double bandwidth = 120, double vibrato = 0.01);

// A soft saturation that rounds the peaks of a loud mix.
void SoftClip(Sound& sound, float drive);

}  // namespace Maivor::Sounds
