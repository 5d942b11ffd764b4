// Character voices: a short, soft call per character, in two or more variants. The formant voice gives
// the animal sounds a throat; the pitches stay in a friendly middle range, nothing shrill.
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>

#include "tools/sounds/recipes.h"
#include "tools/sounds/synth.h"

namespace Maivor::Sounds {
namespace {

constexpr double Pi = std::numbers::pi;

// Builds a loudness curve from 0 to 1 and back: a quarter sine up over the attack, a hold at 1, a
// quarter sine down over the release. Times outside 0..seconds give 0. The attack is tested before
// the release, so it wins where the two overlap. An attack or release of 0 never reaches its
// division. The lambda captures by value because it outlives this call.
Contour Envelope(double seconds, double attack, double release) {
    return [=](double t) {
        if (t < 0 || t > seconds) return 0.0;
        if (t < attack) return std::sin(0.5 * Pi * t / attack);
        if (t > seconds - release) return std::sin(0.5 * Pi * (seconds - t) / release);
        return 1.0;
    };
}

// Several calls of one shape in a row.
Sound Calls(const std::function<Sound(int)>& call, int count, double spacing, double tail) {
    // The last call starts at spacing * (count - 1), so tail must be at least as long as one call.
    // With spacing 0.34, two calls and tail 0.3 the buffer is 0.64 s.
    Sound sound = Sound::Silence(spacing * (count - 1) + tail);
    // Each later call is 0.12 quieter than the one before: 1.0, 0.88, 0.76.
    for (int i = 0; i < count; ++i) sound.Mix(call(i), spacing * i, static_cast<float>(1.0 - 0.12 * i));
    return sound;
}

// The pitch peaks 35% of the way in: variant 1 runs from 520 up to 676, then falls to 442. The
// times scale with s, so the shorter variant keeps the same shape.
Sound Cat(int v) {  // "meow" / a shorter "mew"
    const double s = v == 1 ? 0.55 : 0.36;
    const double f = v == 1 ? 520 : 640;
    return Voice(s, Line({{0, f}, {s * 0.35, f * 1.3}, {s, f * 0.85}}), Glide(VowelI, VowelA, 0.02, s * 0.45),
                 Envelope(s, 0.04, s * 0.45), 110, 0.012);
}

// The pitch swells around f and ends below its start: for variant 1, 108, then 132, then 102.
Sound Cow(int v) {  // a low, warm "moo"
    const double s = v == 1 ? 0.8 : 0.55;
    const double f = v == 1 ? 120 : 150;
    return Voice(s, Line({{0, f * 0.9}, {s * 0.3, f * 1.1}, {s, f * 0.85}}),
                 Glide(Nasal, VowelU, 0.05, s * 0.4), Envelope(s, 0.12, 0.25), 90, 0.015);
}

// The second quack is 20 lower than the first. Each lasts 0.16 s at a spacing of 0.18, which
// leaves a short gap between them.
Sound Duck(int v) {  // "quack", once or twice
    auto quack = [](int i) {
        const double s = 0.16;
        const double f = 300 - 20 * i;
        return Voice(s, Line({{0, f * 1.1}, {s, f * 0.8}}), Glide(VowelE, VowelA, 0, s * 0.5),
                     Envelope(s, 0.01, 0.09), 70, 0.0);
    };
    return Calls(quack, v == 1 ? 1 : 2, 0.18, 0.18);
}

// In the second variant the hoos, 0.28 s long, start every 0.26 s, so neighbours overlap by 0.02 s
// and run together. Each hoo is 18 lower than the one before.
Sound Owl(int v) {  // "hoo-hoo", then "hoo, hoo-hoo"
    auto hoo = [](int i) {
        const double s = 0.28;
        const double f = 360 - 18 * i;
        return Voice(s, Line({{0, f * 0.95}, {0.06, f}, {s, f * 0.93}}), Glide(VowelU, VowelU, 0, 1),
                     Envelope(s, 0.05, 0.15), 60, 0.006);
    };
    return v == 1 ? Calls(hoo, 2, 0.34, 0.3) : Calls(hoo, 3, 0.26, 0.3);
}

Sound Hen(int v) {  // clucks: "bok bok", then "bok-bok-bagawk"
    auto cluck = [v](int i) {
        // Only the third cluck of the second variant is the long, high one. It starts at 0.26 s
        // and lasts 0.22 s, which the 0.5 s buffer made by Calls still holds.
        const bool last = v != 1 && i == 2;
        const double s = last ? 0.22 : 0.09;
        const double f = last ? 520 : 430 + 15 * i;
        return Voice(s, Line({{0, f * 0.9}, {s * 0.3, f * 1.15}, {s, f}}), Glide(VowelO, VowelA, 0, s * 0.6),
                     Envelope(s, 0.008, s * 0.5), 90, 0.0);
    };
    return Calls(cluck, v == 1 ? 2 : 3, 0.13, 0.24);
}

Sound Frog(int v) {  // "rib-bit": low croaks with a rough, pulsing throat
    auto croak = [v](int i) {
        const double s = v == 1 ? 0.12 : 0.2;
        // The second croak is 15% higher than the first: 150, then 172.5 in variant 1.
        const double f = (v == 1 ? 150 : 110) * (i == 1 ? 1.15 : 1);
        auto sound = Voice(
            s, Constant(f), Glide(VowelO, VowelE, 0, s),
            [=](double t) {
                // Swings between 0.1 and 1.0, 38 times a second, so the croak throbs without
                // falling silent between pulses.
                const double pulse = 0.55 + 0.45 * std::sin(2 * Pi * 38 * t);
                return Envelope(s, 0.01, 0.05)(t) * pulse;
            },
            100, 0.0);
        return sound;
    };
    return Calls(croak, 2, v == 1 ? 0.15 : 0.24, 0.22);
}

// Each chirp drops to 62% of its starting pitch, and each starts 60 below the one before: 1900
// falls to 1178, then 1840 to about 1141.
Sound Bat(int v) {  // quick, gentle chirps
    auto chirp = [v](int i) {
        const double s = 0.05;
        const double f = (v == 1 ? 1900 : 2200) - 60 * i;
        return Partials(s, Line({{0, f}, {s, f * 0.62}}), {{1, 1, 0.003, 0.02}, {2, 0.08, 0.003, 0.01}});
    };
    return Calls(chirp, v == 1 ? 3 : 2, 0.075, 0.06);
}

// The pitch wobbles by 4% three times a second on top of a steady 10% climb over the whole buzz.
Sound Bee(int v) {  // a buzz flying past
    const double s = v == 1 ? 0.6 : 0.4;
    const double f = v == 1 ? 210 : 240;
    return Voice(
        s, [=](double t) { return f * (1 + 0.04 * std::sin(2 * Pi * 3 * t)) * (1 + 0.1 * t / s); },
        Glide(VowelE, VowelI, 0, s), Envelope(s, 0.12, 0.2), 260, 0.03);
}

// Each bubble more than doubles its pitch and starts a quarter of the base higher than the last:
// 260, 325, 390 in variant 1.
Sound Fish(int v) {  // "blub": little bubbles rising
    auto bubble = [v](int i) {
        const double s = 0.07;
        const double f = (v == 1 ? 260 : 200) * (1 + 0.25 * i);
        return Partials(s, Line({{0, f}, {s, f * 2.2}}), {{1, 1, 0.003, 0.025}});
    };
    return Calls(bubble, v == 1 ? 3 : 2, v == 1 ? 0.08 : 0.12, 0.08);
}

// The pitch jumps by 35% in the first 40% of the yip, then falls below its start: 620, 837, 558. A
// second yip is 40 higher.
Sound Fox(int v) {  // a bright "yip"
    auto yip = [](int i) {
        const double s = 0.14;
        const double f = 620 + 40 * i;
        return Voice(s, Line({{0, f}, {s * 0.4, f * 1.35}, {s, f * 0.9}}), Glide(VowelA, VowelI, 0, s),
                     Envelope(s, 0.01, 0.08), 120, 0.0);
    };
    return Calls(yip, v == 1 ? 1 : 2, 0.17, 0.16);
}

// The squeak follows the sniffs without touching them: in variant 1 they end at 0.20 s and it
// starts at 0.25, in variant 2 at 0.13 and 0.18. Both fit the fixed 0.45 s buffer.
Sound Hedgehog(int v) {  // sniffs and a tiny squeak
    Sound sound = Sound::Silence(0.45);
    for (int i = 0; i < (v == 1 ? 3 : 2); ++i) {
        auto sniff =
            FilteredNoise(0.06, Constant(2800 + 300 * i), 1.5, Envelope(0.06, 0.01, 0.04), 300u + i + 7u * v);
        sound.Mix(sniff, 0.07 * i, 0.5f);
    }
    const double f = v == 1 ? 900 : 1050;
    auto squeak = Voice(0.1, Line({{0, f}, {0.05, f * 1.2}, {0.1, f}}), Glide(VowelI, VowelI, 0, 1),
                        Envelope(0.1, 0.01, 0.05), 150, 0.0);
    sound.Mix(squeak, v == 1 ? 0.25 : 0.18);
    return sound;
}

Sound Turtle(int v) {  // a slow, content "hmm" ("mm-hm" in the second)
    auto hum = [v](int i) {
        const double s = v == 1 ? 0.6 : 0.26;
        const double f = v == 1 ? 150 : (i == 0 ? 140 : 175);
        return Voice(s, Line({{0, f}, {s, f * 0.92}}), Glide(Nasal, Nasal, 0, 1), Envelope(s, 0.08, 0.2), 80,
                     0.01);
    };
    // The single hum lasts 0.6 s, longer than the tail given to Calls, so it is returned as it is.
    return v == 1 ? hum(0) : Calls(hum, 2, 0.3, 0.28);
}

// A voice for a character without a recipe: pitch, vowel and rhythm drawn from its name.
Sound FromName(std::string_view name, int v) {
    std::uint32_t hash = 2166136261u;
    // An FNV-1a hash: the same name gives the same voice on every run. The cast keeps bytes above
    // 127 from being sign-extended where char is signed.
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    const Vowel vowels[] = {VowelA, VowelE, VowelI, VowelO, VowelU};
    // Variant 1 lies between 220 and 499, and each further variant adds 40. Unlike a recipe, this
    // function gets the full variant number, not just 1 or 2.
    const double f = 220 + (hash % 280) + 40 * (v - 1);
    // The target vowel lies 2 + v places further round the list: three for variant 1, four for
    // variant 2, and five for variant 3, which is the starting vowel again.
    const Vowel from = vowels[hash / 7 % 5], to = vowels[(hash / 7 + 2 + v) % 5];
    // One call or two; the number switches with each step of the variant.
    const int calls = 1 + static_cast<int>((hash / 37 + v) % 2);
    auto call = [=](int i) {
        const double s = 0.22;
        return Voice(s, Line({{0, f}, {s * 0.4, f * 1.2}, {s, f * 0.9 + 10 * i}}), Glide(from, to, 0, s),
                     Envelope(s, 0.02, 0.1), 110, 0.01);
    };
    return Calls(call, calls, 0.25, 0.24);
}

// Built once, on the first call. The transparent std::less<> lets a string_view be looked up
// without making a std::string. Names must match exactly, in lower case.
const std::map<std::string, Sound (*)(int), std::less<>>& Recipes() {
    static const std::map<std::string, Sound (*)(int), std::less<>> recipes = {
        {"bat", Bat},           {"bee", Bee},   {"cat", Cat}, {"cow", Cow},
        {"duck", Duck},         {"fish", Fish}, {"fox", Fox}, {"frog", Frog},
        {"hedgehog", Hedgehog}, {"hen", Hen},   {"owl", Owl}, {"turtle", Turtle},
    };
    return recipes;
}

}  // namespace

bool HasVoiceRecipe(std::string_view character) {
    return Recipes().contains(character);
}

// Variants below 1 count as 1. Odd variants use a recipe's first form, even ones its second; a
// name without a recipe goes to FromName.
Sound MakeVoice(std::string_view character, int variant) {
    const auto& recipes = Recipes();
    const int v = variant < 1 ? 1 : variant;
    const auto recipe = recipes.find(character);
    // Past the second variant, the recipe's calls come back a little higher or lower.
    Sound sound = recipe != recipes.end() ? recipe->second(v % 2 == 1 ? 1 : 2) : FromName(character, v);
    if (recipe != recipes.end() && v > 2) {
        // Two semitones up for variants 3 and 4, two down for 5 and 6, then up again from 7, which
        // therefore equals 3. The ratio is about 1.122 or 0.891.
        const double ratio = std::pow(2.0, ((v - 1) / 2 % 2 == 1 ? 2.0 : -2.0) / 12.0);
        Sound shifted = Sound::Silence(sound.Seconds() / ratio);
        // Reads the source at ratio speed, blending neighbouring samples: at 1.122, frame 10 lies
        // at 11.22, so it takes 78% of sample 11 and 22% of sample 12. A higher voice is thus also
        // shorter. Frame numbers index Samples directly, which needs one sample per frame.
        for (int i = 0; i < shifted.Frames(); ++i) {
            const double at = i * ratio;
            const int a = static_cast<int>(at);
            if (a >= sound.Frames()) break;
            const double f = at - a;
            const float x = sound.Samples[a];
            const float y = a + 1 < sound.Frames() ? sound.Samples[a + 1] : 0.0f;
            shifted.Samples[i] = static_cast<float>(x + (y - x) * f);
        }
        sound = shifted;
    }
    // The fades come before the level is set, and both come after the shift, so shifted and plain
    // voices get the same finish.
    sound.FadeEdges(0.003, 0.02);
    sound.Normalize(0.5f);
    return sound;
}

}  // namespace Maivor::Sounds
