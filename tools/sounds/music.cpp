// The menu music and the game music: short pieces on a bar grid, so the sound configuration can name
// start points and the restart point as bar lines. The menu piece loops as a whole (its release tails wrap
// round to the start); the game piece has a two-bar intro and a six-bar phrase that ends on the dominant,
// leading back into the restart point.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/sounds/recipes.h"
#include "tools/sounds/synth.h"

namespace Maivor::Sounds {
namespace {

constexpr double Pi = std::numbers::pi;

struct Chord {
    int Root;                  // bass note
    std::array<int, 3> Tones;  // a voicing around middle C
};

// Returns a gain curve that rises and falls along a quarter sine, holds 1 between, and is 0
// outside the note. The attack is tested first, so attack plus release must fit inside seconds;
// otherwise the level jumps where the attack ends. An attack of 0 never reaches its division.
Contour Held(double seconds, double attack, double release) {
    return [=](double t) {
        if (t < 0 || t > seconds) return 0.0;
        if (t < attack) return std::sin(0.5 * Pi * t / attack);
        if (t > seconds - release) return std::sin(0.5 * Pi * (seconds - t) / release);
        return 1.0;
    };
}

// The 100 s decays leave the partials practically level over a note of a few seconds, so Held
// alone shapes it. The thirds keep the attack and release from meeting in a short note.
Sound PadNote(int note, double seconds, double detune) {
    const double hertz = NoteHertz(note) * detune;
    return Partials(seconds, Constant(hertz),
                    {{1, 1, 0.001, 100}, {2, 0.22, 0.001, 100}, {3, 0.1, 0.001, 100}, {4, 0.04, 0.001, 100}},
                    Held(seconds, std::min(0.35, seconds / 3), std::min(0.3, seconds / 3)));
}

void AddPad(Sound& music, const Chord& chord, double at, double seconds, float gain, bool wrap) {
    for (int tone : chord.Tones) {
        // Each tone sounds twice, slightly flat towards the left and slightly sharp towards the
        // right. The pair beats slowly: at 440 Hz the copies are 439.12 and 440.88 Hz, 1.76 Hz
        // apart.
        music.Mix(PadNote(tone, seconds, 0.998), at, gain, -0.45f, wrap);
        music.Mix(PadNote(tone, seconds, 1.002), at, gain, 0.45f, wrap);
    }
}

Sound BassNote(int note, double seconds) {
    return Partials(seconds, Constant(NoteHertz(note)),
                    {{1, 1, 0.006, 0.6}, {2, 0.35, 0.004, 0.15}, {3, 0.1, 0.003, 0.05}},
                    Held(seconds, 0.004, 0.05));
}

Sound PluckNote(int note, double seconds, double brightness, std::uint32_t seed) {
    auto sound = Pluck(NoteHertz(note), seconds, brightness, seed);
    // The string starts on raw noise and stops wherever the buffer ends, so both ends would click
    // without this envelope. Half the length caps the release for very short notes.
    const Contour envelope = Held(seconds, 0.002, std::min(0.15, seconds / 2));
    for (int i = 0; i < sound.Frames(); ++i)
        sound.Samples[i] *= static_cast<float>(envelope(double(i) / SampleRate));
    return sound;
}

// The decays scale with the length, so a long bell rings longer instead of fading early into
// silence. The top partial at 3.01 is just off the harmonic, so it drifts against the other two.
Sound BellNote(int note, double seconds) {
    return Partials(
        seconds, Constant(NoteHertz(note)),
        {{1, 1, 0.003, seconds * 0.4}, {2, 0.25, 0.002, seconds * 0.2}, {3.01, 0.08, 0.002, seconds * 0.1}},
        Held(seconds, 0.001, 0.1));
}

// The thump comes from the pitch drop, 120 to 52 Hz in the first 70 ms, while the level dies away
// with a 0.1 s time constant.
Sound Kick() {
    return Partials(0.3, Line({{0, 120}, {0.07, 52}, {0.3, 45}}), {{1, 1, 0.002, 0.1}},
                    Held(0.3, 0.001, 0.05));
}

Sound Hat(std::uint32_t seed) {
    return FilteredNoise(
        0.06, Constant(8500), 0.8, [](double t) { return AttackDecay(t, 0.0005, 0.012); }, seed);
}

Sound Snare(std::uint32_t seed) {
    auto sound = FilteredNoise(
        0.18, Constant(1900), 0.7, [](double t) { return AttackDecay(t, 0.001, 0.045); }, seed);
    // A short falling tone gives the noise a body. It has to be no longer than the noise, because
    // Mix drops what runs past the end; here 0.12 s goes into 0.18 s.
    sound.Mix(Partials(0.12, Line({{0, 220}, {0.05, 180}}), {{1, 0.6, 0.001, 0.03}}), 0);
    return sound;
}

}  // namespace

Music MakeMenuMusic() {
    constexpr double Bpm = 92;
    constexpr int Bars = 8;
    // At 92 beats a minute a beat is about 0.652 s and a bar 2.609 s, so the eight bars last about
    // 20.9 s.
    const double beat = 60 / Bpm, bar = 4 * beat;
    const std::array<Chord, Bars> chords = {{{36, {60, 64, 67}},    // C
                                             {45, {57, 60, 64}},    // Am
                                             {41, {57, 60, 65}},    // F
                                             {43, {55, 59, 62}},    // G
                                             {36, {60, 64, 67}},    // C
                                             {45, {57, 60, 64}},    // Am
                                             {38, {57, 62, 65}},    // Dm
                                             {43, {55, 59, 62}}}};  // G
    // A bell answers every other bar: (bar, beat, note).
    const std::array<std::array<double, 3>, 10> bells = {{{0, 0, 76},
                                                          {0, 2, 79},
                                                          {2, 0, 81},
                                                          {2, 2.5, 79},
                                                          {2, 3, 76},
                                                          {4, 0, 76},
                                                          {4, 2, 79},
                                                          {6, 0, 77},
                                                          {6, 2, 74},
                                                          {6, 3, 71}}};
    // The clip must have two channels, since Mix ignores pan on a mono target. Its length is
    // exactly eight bars, so a tail that wraps lands on the beat where the repeat will play it.
    Music music{Sound::Silence(bar * Bars, 2), bar, {0}, 0};
    Sound& out = music.Clip;
    for (int b = 0; b < Bars; ++b) {
        const Chord& chord = chords[b];
        const double start = b * bar;
        // The extra 0.3 s equals the pad's release, so a chord starts to fade on the bar line
        // while the next one swells. The last chord wraps and fades under the first.
        AddPad(out, chord, start, bar + 0.3, 0.05f, true);
        out.Mix(BassNote(chord.Root, beat * 1.8), start, 0.32f, 0, true);
        // Seven semitones up is the fifth of the chord, played on the third beat and softer than
        // the root.
        out.Mix(BassNote(chord.Root + 7, beat * 1.8), start + 2 * beat, 0.24f, 0, true);
        const std::array<int, 8> arpeggio = {0, 1, 2, 3, 2, 1, 0, 1};
        for (int e = 0; e < 8; ++e) {
            const int i = arpeggio[e];
            // Index 3 stands for the lowest tone an octave up, as Tones has only three entries.
            // The whole figure is then raised an octave: for C it plays 72, 76, 79, 84, 79, 76,
            // 72, 76.
            const int note = (i == 3 ? chord.Tones[0] + 12 : chord.Tones[i]) + 12;
            // The seed differs for every bar and eighth, so repeated notes don't share the same
            // noise burst, yet each run gives the same piece. A note lasts 1.2 beats but the next
            // starts after half a beat, so they overlap.
            out.Mix(PluckNote(note, beat * 1.2, 0.35, 1000u + 8u * b + e), start + e * beat / 2,
                    e % 2 == 0 ? 0.16f : 0.11f, -0.3f, true);
        }
    }
    for (const auto& [b, at, note] : bells)
        out.Mix(BellNote(static_cast<int>(note), 1.6), b * bar + at * beat, 0.12f, 0.25f, true);
    // This has to follow the last Mix. The gains above therefore set only the balance between
    // layers, not the final loudness.
    out.Normalize(0.6f);
    return music;
}

Music MakeGameMusic() {
    constexpr double Bpm = 112;
    constexpr int Bars = 8;
    constexpr int IntroBars = 2;
    // At 112 beats a minute a bar is about 2.143 s, which puts the restart point, two bars in, at
    // about 4.286 s.
    const double beat = 60 / Bpm, bar = 4 * beat, eighth = beat / 2;
    const std::array<Chord, Bars> chords = {{{45, {57, 60, 64}},    // Am  (intro)
                                             {40, {56, 59, 64}},    // E   (intro)
                                             {45, {57, 60, 64}},    // Am
                                             {41, {57, 60, 65}},    // F
                                             {48, {55, 60, 64}},    // C
                                             {43, {55, 59, 62}},    // G
                                             {41, {57, 60, 65}},    // F
                                             {40, {56, 59, 64}}}};  // E, back to Am at the restart point
    // The tune over bars 2..7 in eighths: a note, Tie to hold the one before, Rest for silence.
    constexpr int Tie = -1, Rest = 0;
    // One row per bar after the intro, eight eighths each. A hold cannot cross a bar line, so a
    // row has to begin with a note or Rest; a Tie there would hold nothing.
    const std::array<std::array<int, 8>, Bars - IntroBars> tune = {{
        {69, Tie, 72, 76, Tie, 74, 72, Tie},
        {72, Tie, 69, Tie, 72, 74, 72, Tie},
        {76, Tie, 79, Tie, 76, 74, 72, Tie},
        {74, Tie, 71, Tie, 67, Tie, 71, 74},
        {72, Tie, 69, Tie, 77, Tie, 76, 74},
        {76, Tie, Tie, Rest, 71, 68, Tie, 71},
    }};
    Music music{Sound::Silence(bar * Bars, 2), bar, {}, IntroBars * bar};
    // Every second bar is a start point: bars 0, 2, 4 and 6, or about 0, 4.29, 8.57 and 12.86 s.
    for (int b = 0; b < Bars; b += 2) music.StartPoints.push_back(b * bar);
    Sound& out = music.Clip;
    for (int b = 0; b < Bars; ++b) {
        const Chord& chord = chords[b];
        const double start = b * bar;
        const bool intro = b < IntroBars;
        // The pad fills exactly one bar, so it has faded to silence at each bar line and no chord
        // hangs over a start point or the restart point.
        AddPad(out, chord, start, bar, intro ? 0.04f : 0.035f, false);
        // Bass: a syncopated pulse on the root, up an octave on the last eighth.
        const std::array<std::array<double, 2>, 4> bass = {{{0, 0}, {3, 0}, {4, 0}, {7, 12}}};
        for (const auto& [e, up] : bass)
            out.Mix(BassNote(chord.Root + static_cast<int>(up), eighth * 1.5), start + e * eighth, 0.3f);
        for (int e = 0; e < 8; ++e) {
            // Odd eighths fall between the beats and are the louder ones, which gives the hats
            // their off-beat drive.
            const float accent = e % 2 == 1 ? 0.07f : 0.045f;
            out.Mix(Hat(2000u + 8u * b + e), start + e * eighth, intro ? accent * 0.7f : accent, 0.3f);
        }
        out.Mix(Kick(), start, 0.5f);
        out.Mix(Kick(), start + 2 * beat, 0.45f);
        if (!intro) {
            out.Mix(Snare(3000u + b), start + beat, 0.16f, -0.1f);
            out.Mix(Snare(3100u + b), start + 3 * beat, 0.16f, -0.1f);
            const auto& line = tune[b - IntroBars];
            for (int e = 0; e < 8; ++e) {
                if (line[e] == Tie || line[e] == Rest) continue;
                // Counts the Ties that follow to get the note's length. In the first row 69 gets 2
                // eighths, 72 gets 1 and 76 gets 2. A Rest ends the hold, so the last row's 76
                // lasts 3.
                int length = 1;
                while (e + length < 8 && line[e + length] == Tie) ++length;
                // The extra quarter second lets the string ring into the next note, so the line
                // sounds joined.
                out.Mix(PluckNote(line[e], eighth * length + 0.25, 0.55, 4000u + 8u * b + e),
                        start + e * eighth, 0.3f, 0.2f);
                // A very quiet bell doubles the tune an octave higher.
                out.Mix(BellNote(line[e] + 12, eighth * length + 0.2), start + e * eighth, 0.035f, 0.2f);
            }
        } else {
            // The intro hints at the tune with the chord's top note on the off-beats.
            for (int e = 1; e < 8; e += 2)
                out.Mix(PluckNote(chord.Tones[2] + 12, eighth * 1.5, 0.3, 5000u + 8u * b + e),
                        start + e * eighth, 0.1f, -0.25f);
        }
    }
    out.Normalize(0.6f);
    // Tails past the last bar were cut off rather than wrapped, so the end needs a short fade. The
    // start is left alone to keep the first beat's attack.
    out.FadeEdges(0, 0.02);
    return music;
}

}  // namespace Maivor::Sounds
