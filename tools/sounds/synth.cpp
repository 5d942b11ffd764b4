/*
 * Generates sound sample by sample from small parts. Contours are functions of time that the
 * generators call for pitch, filter centre and level, and each generator returns a new mono Sound
 * of the requested length. Noise feeds both the plucked string and the filtered noise. Oscillators
 * and filters carry state from one sample to the next, so samples must be made in order, while
 * costly shape changes are worked out only every few samples.
 */
#include "tools/sounds/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Maivor::Sounds {
namespace {
constexpr double TwoPi = 2 * std::numbers::pi;
}

Contour Constant(double value) {
    return [value](double) { return value; };
}

// The points are copied because the returned function outlives the initializer list. There must be
// at least one, in rising time order. For {0, 120}, {0.07, 52} the value at 0.035 is halfway, 86.
Contour Line(std::initializer_list<std::array<double, 2>> points) {
    std::vector<std::array<double, 2>> p(points);
    return [p](double t) {
        if (t <= p.front()[0]) return p.front()[1];
        for (std::size_t i = 1; i < p.size(); ++i) {
            if (t <= p[i][0]) {
                const double span = p[i][0] - p[i - 1][0];
                const double f = span > 0 ? (t - p[i - 1][0]) / span : 1;
                return p[i - 1][1] + (p[i][1] - p[i - 1][1]) * f;
            }
        }
        return p.back()[1];
    };
}

double NoteHertz(int midiNote) {
    // Twelve semitones double the frequency: note 69 is 440 Hz, 81 is 880 Hz and 60 about 261.6
    // Hz.
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

double AttackDecay(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

double Bump(double t, double length) {
    if (t <= 0 || t >= length) return 0;
    return 0.5 - 0.5 * std::cos(TwoPi * t / length);
}

float Noise::Next() {
    // A xorshift step. A state of zero would stay zero for good; the constructor's + 1 keeps seed
    // 0 away from it.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state / 2147483647.5 - 1.0);
}

void Biquad::Tune(double hertz, double q) {
    // The clamp keeps the centre between 20 Hz and 19845 Hz, below half the sample rate, where the
    // formulas still hold. Only coefficients change here; the stored samples stay, so retuning in
    // mid-sound doesn't restart the filter.
    const double w = TwoPi * std::clamp(hertz, 20.0, SampleRate * 0.45) / SampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (_kind) {
        case Kind::LowPass:
            b0 = b2 = (1 - c) / 2, b1 = 1 - c;
            break;
        case Kind::HighPass:
            b0 = b2 = (1 + c) / 2, b1 = -(1 + c);
            break;
        case Kind::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            break;
    }
    const double a0 = 1 + alpha;
    _b0 = b0 / a0, _b1 = b1 / a0, _b2 = b2 / a0, _a1 = -2 * c / a0, _a2 = (1 - alpha) / a0;
}

float Biquad::Process(float x) {
    const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    // The older values must move back before the new ones are stored, or both delays would hold
    // the same sample.
    _x2 = _x1, _x1 = x, _y2 = _y1, _y1 = y;
    return static_cast<float>(y);
}

Sound Partials(double seconds, const Contour& hertz, std::initializer_list<Partial> partials,
               const Contour& amplitude) {
    // Each partial is a rotating phasor: a sine and cosine of the step are needed only when the pitch moves.
    struct State {
        Partial Shape;
        double Fall = 1;   // the decay's factor per sample
        double Level = 1;  // of the decay, after the attack
        double Cos = 1, Sin = 0;
        double StepHertz = -1, StepCos = 1, StepSin = 0;
    };
    Sound sound = Sound::Silence(seconds);
    std::vector<State> states;
    // Fall is applied once per sample, so the level drops to 1/e after Decay seconds: 0.1 s takes
    // 4410 samples. Decay must not be zero.
    for (const auto& partial : partials)
        states.push_back({partial, std::exp(-1 / (partial.Decay * SampleRate))});
    for (int i = 0; i < sound.Frames(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double f = hertz(t);
        double sum = 0;
        for (auto& state : states) {
            double level = 1;
            if (t < state.Shape.Attack) {
                level = t / state.Shape.Attack;
            } else {
                // The decay starts only once the attack is over, so it begins from full level
                // however long the attack was.
                level = state.Level;
                state.Level *= state.Fall;
            }
            const double partialHertz = f * state.Shape.Ratio;
            // Partials near half the sample rate would fold back as false low tones, so they are
            // left out. The level has already moved on by then, so a partial that drops back into
            // range has the right loudness.
            if (partialHertz >= SampleRate * 0.45) continue;
            // A steady pitch pays for the sine and cosine once; the initial -1 forces that first
            // calculation.
            if (partialHertz != state.StepHertz) {
                state.StepHertz = partialHertz;
                state.StepCos = std::cos(TwoPi * partialHertz / SampleRate);
                state.StepSin = std::sin(TwoPi * partialHertz / SampleRate);
            }
            // The new cosine waits in c because the sine's update still needs the old one.
            const double c = state.Cos * state.StepCos - state.Sin * state.StepSin;
            state.Sin = state.Cos * state.StepSin + state.Sin * state.StepCos;
            state.Cos = c;
            // Rounding errors in the repeated rotation slowly change the phasor's length, and with
            // it the volume.
            if (i % 1024 == 0) {  // keep the phasor on the unit circle
                const double norm = std::hypot(state.Cos, state.Sin);
                state.Cos /= norm, state.Sin /= norm;
            }
            sum += state.Shape.Weight * level * state.Sin;
        }
        sound.Samples[i] = static_cast<float>(sum * amplitude(t));
    }
    return sound;
}

Sound Pluck(double hertz, double seconds, double brightness, std::uint32_t seed) {
    Sound sound = Sound::Silence(seconds);
    // The delay line is one period long in whole samples, so pitch is rounded: 440 Hz gives 100
    // samples, which sounds at 441 Hz. High notes are rounded more coarsely.
    const int period = std::max(2, static_cast<int>(std::lround(SampleRate / hertz)));
    std::vector<float> line(period);
    Noise noise(seed);
    // Softened noise as the excitation: less brightness, rounder tone.
    float previous = 0;
    for (float& s : line) {
        const float n = noise.Next();
        previous = static_cast<float>(brightness * n + (1 - brightness) * previous);
        s = previous;
    }
    const float damping = 0.996f;
    for (int i = 0; i < sound.Frames(); ++i) {
        const int at = i % period;
        const int next = (at + 1) % period;
        const float out = line[at];
        // Averaging neighbours on every pass dulls the high harmonics first, as on a real string,
        // and the damping makes the whole tone die out. Shorter periods pass more often, so high
        // notes fade sooner.
        line[at] = damping * 0.5f * (line[at] + line[next]);
        sound.Samples[i] = out;
    }
    return sound;
}

Sound FilteredNoise(double seconds, const Contour& hertz, double q, const Contour& amplitude,
                    std::uint32_t seed) {
    Sound sound = Sound::Silence(seconds);
    Noise noise(seed);
    Biquad filter(Biquad::Kind::BandPass, hertz(0), q);
    for (int i = 0; i < sound.Frames(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // Retuning every 32 samples, about 0.7 ms, follows a moving centre without computing sines
        // for each sample.
        if (i % 32 == 0) filter.Tune(hertz(t), q);
        sound.Samples[i] = static_cast<float>(filter.Process(noise.Next()) * amplitude(t));
    }
    return sound;
}

VowelContour Glide(Vowel from, Vowel to, double start, double end) {
    return [=](double t) {
        // When end is not after start, the target vowel applies at once, which also avoids
        // dividing by zero.
        const double f = end > start ? std::clamp((t - start) / (end - start), 0.0, 1.0) : 1.0;
        const double s = f * f * (3 - 2 * f);  // eased
        return Vowel{from.F1 + (to.F1 - from.F1) * s, from.F2 + (to.F2 - from.F2) * s,
                     from.F3 + (to.F3 - from.F3) * s};
    };
}

Sound Voice(double seconds, const Contour& f0, const VowelContour& vowel, const Contour& amplitude,
            double bandwidth, double vibrato) {
    constexpr int MaxHarmonics = 48;
    constexpr int WeightStep = 64;  // the vowel's shape is recomputed every this many samples
    Sound sound = Sound::Silence(seconds);
    std::array<double, MaxHarmonics> weights{};
    double phase = 0;
    double pitch = f0(0);
    int harmonics = 0;
    for (int i = 0; i < sound.Frames(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        if (i % WeightStep == 0) {
            // Pitch wavers 5.5 times a second and, like the weights, holds still for 64 samples,
            // about 1.5 ms.
            pitch = f0(t) * (1 + vibrato * std::sin(TwoPi * 5.5 * t));
            const Vowel v = vowel(t);
            const std::array<double, 3> formants = {v.F1, v.F2, v.F3};
            const std::array<double, 3> gains = {1.0, 0.6, 0.25};
            // Harmonics stop at 5500 Hz: a 200 Hz voice gets 27. The cap of 48 takes over below
            // about 115 Hz. f0 must stay above zero.
            harmonics = std::min(MaxHarmonics, static_cast<int>(5500 / pitch));
            for (int k = 1; k <= harmonics; ++k) {
                const double h = k * pitch;
                double w = 0;
                for (int f = 0; f < 3; ++f) {
                    // Each resonance is a bell curve: full gain at its centre, half at one
                    // bandwidth away. The second and third are 1.5 and 2 times as wide.
                    const double d = (h - formants[f]) / (bandwidth * (1 + f * 0.5));
                    w += gains[f] / (1 + d * d);
                }
                weights[k - 1] = w / std::sqrt(k);
            }
        }
        // Phase is accumulated rather than computed from t, so a change of pitch bends the wave
        // without a jump.
        phase = std::fmod(phase + TwoPi * pitch / SampleRate, TwoPi);
        // sin(k x) for every k from one sine and one cosine: sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x).
        const double twoCos = 2 * std::cos(phase);
        double previous = 0, current = std::sin(phase), sum = 0;
        for (int k = 1; k <= harmonics; ++k) {
            sum += weights[k - 1] * current;
            const double next = twoCos * current - previous;
            previous = current;
            current = next;
        }
        sound.Samples[i] = static_cast<float>(sum * amplitude(t));
    }
    return sound;
}

void SoftClip(Sound& sound, float drive) {
    // Dividing by tanh(drive) keeps full scale at 1 while quieter samples rise: with drive 2, 0.5
    // becomes about 0.79. Drive must not be zero.
    const float norm = std::tanh(drive);
    for (float& s : sound.Samples) s = std::tanh(s * drive) / norm;
}

}  // namespace Maivor::Sounds
