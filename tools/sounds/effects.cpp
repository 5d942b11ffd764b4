// Click sounds and menu sounds: short, soft at the start (no hard edges) and pitched on the same C major
// scale as the music, so that quick repeats sound like a tune rather than like noise.
#include <cctype>
#include <cmath>
#include <functional>
#include <numbers>

#include "tools/sounds/recipes.h"
#include "tools/sounds/synth.h"

namespace Maivor::Sounds {
namespace {

// A bubble: a sine whose pitch jumps up as it ends.
Sound Pop(double hertz) {
    // The pitch points scale with the note: 500 Hz passes 950 at 0.05 s and ends at 1050. The
    // second partial is weak and short, so it colours only the start.
    auto sound = Partials(0.12, Line({{0, hertz}, {0.05, hertz * 1.9}, {0.12, hertz * 2.1}}),
                          {{1, 1, 0.002, 0.03}, {2, 0.15, 0.001, 0.012}});
    sound.FadeEdges(0.001, 0.01);
    return sound;
}

// A small bell: a few inharmonic partials, the high ones dying first.
Sound Bell(double hertz, double seconds = 0.6) {
    // The lower three partials ring in proportion to the length: at 0.5 s their last figures are
    // 0.175, 0.1 and 0.05. The top one stays at 0.03 for short and long bells.
    auto sound = Partials(seconds, Constant(hertz),
                          {{1, 1, 0.002, seconds * 0.35},
                           {2.0, 0.35, 0.002, seconds * 0.2},
                           {2.76, 0.18, 0.001, seconds * 0.1},
                           {5.4, 0.06, 0.001, 0.03}});
    sound.FadeEdges(0.001, 0.02);
    return sound;
}

// A wooden bar: a clear fundamental and a quick knock of upper partials.
Sound Marimba(double hertz, double seconds = 0.35) {
    // Only the fundamental stretches with the length. The two upper partials keep fixed times, so
    // the knock is the same on short and long notes.
    auto sound =
        Partials(seconds, Constant(hertz),
                 {{1, 1, 0.003, seconds * 0.3}, {3.93, 0.25, 0.001, 0.025}, {9.2, 0.05, 0.0005, 0.008}});
    sound.FadeEdges(0.001, 0.02);
    return sound;
}

// Starts 8 % sharp and settles within 0.02 s, for example from 1080 to 1000 Hz, which gives the
// tick its hard attack.
Sound WoodTick(double hertz) {
    auto sound = Partials(0.08, Line({{0, hertz * 1.08}, {0.02, hertz}}),
                          {{1, 1, 0.001, 0.018}, {2.7, 0.3, 0.0005, 0.006}});
    sound.FadeEdges(0.0005, 0.01);
    return sound;
}

// Five short bursts of noise at uneven times. The noise seeds come from the grain and the variant,
// so a variant is built from the same seeds on each run. The last grain ends at 0.14 s, inside the
// 0.16 s of silence it is mixed into.
Sound Crunch(int variant) {
    Sound sound = Sound::Silence(0.16);
    const double grains[] = {0, 0.028, 0.05, 0.085, 0.11};
    for (int g = 0; g < 5; ++g) {
        // The remainder spreads the grains over four pitches: variant 0 gives 1400, 2900, 2400,
        // 1900 and 1400 Hz, and variant 1 begins at 2900 instead.
        const double centre = 1400 + 500 * ((g * 7 + variant * 3) % 4);
        auto grain = FilteredNoise(
            0.03, Constant(centre), 1.4, [](double t) { return AttackDecay(t, 0.001, 0.007); },
            17u * g + variant);
        sound.Mix(grain, grains[g], g == 0 ? 1.0f : 0.75f);
    }
    sound.FadeEdges(0.001, 0.01);
    return sound;
}

Sound Purr(int variant) {
    const double seconds = 0.45;
    const double rate = 22 + 3 * variant;  // purrs per second
    Sound sound = Partials(seconds, Constant(70 + 8 * variant),
                           {{1, 1, 0.01, 10}, {2, 0.6, 0.01, 10}, {3, 0.3, 0.01, 10}}, [=](double t) {
                               // Swings between 0 and 1 at the purr rate; at 22 per second, 0.45 s
                               // holds about ten pulses. Squaring it below narrows the pulses and
                               // deepens the gaps.
                               const double flutter = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * rate * t);
                               return Bump(t, seconds) * flutter * flutter;
                           });
    auto breath = FilteredNoise(
        seconds, Constant(400), 0.8,
        [=](double t) {
            // Has to stay the same formula as in the tone above, so that the breath swells
            // together with the purr.
            const double flutter = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * rate * t);
            return 0.5 * Bump(t, seconds) * flutter;
        },
        90u + variant);
    sound.Mix(breath, 0);
    return sound;
}

Sound Rattle(int variant) {
    Sound sound = Sound::Silence(0.3);
    for (int i = 0; i < 9; ++i) {
        // Shifts each click by 0, 0.004 or 0.008 s to break up the even beat: variant 0 starts at
        // 0, 0.036 and 0.06. The shift is smaller than the 0.028 spacing, so clicks keep their
        // order.
        const double at = i * 0.028 + 0.004 * ((i * 5 + variant) % 3);
        auto click = FilteredNoise(
            0.02, Constant(2600 + 300 * ((i + variant) % 3)), 2.5,
            [](double t) { return AttackDecay(t, 0.0005, 0.004); }, 31u * i + variant);
        // Falls from full volume to 0.44 at the ninth click.
        sound.Mix(click, at, static_cast<float>(1.0 - i * 0.07));
    }
    sound.FadeEdges(0.001, 0.02);
    return sound;
}

// The noise band rises to its high point at 45 % of the length and ends a little below where it
// began: 500, 2600 and 400 Hz for the first whoosh.
Sound Whoosh(double seconds, double low, double high, double volume, std::uint32_t seed) {
    auto sound = FilteredNoise(
        seconds, Line({{0, low}, {seconds * 0.45, high}, {seconds, low * 0.8}}), 1.2,
        [=](double t) { return volume * Bump(t, seconds); }, seed);
    return sound;
}

// Notes in sequence, each a little quieter than the one before.
Sound Phrase(const std::function<Sound(double)>& instrument, std::initializer_list<int> notes, double step,
             double tail) {
    // Room for the last note's start plus its tail: four notes at step 0.1 with tail 0.9 take 1.2
    // s. Callers pass the instrument's own length as the tail. The list needs at least one note,
    // since size() - 1 is unsigned.
    Sound sound = Sound::Silence(step * (notes.size() - 1) + tail);
    int i = 0;
    for (int note : notes) {
        sound.Mix(instrument(NoteHertz(note)), step * i, static_cast<float>(1.0 - 0.08 * i));
        ++i;
    }
    return sound;
}

Sound SoftSigh(std::initializer_list<int> notes, double step) {
    // The lost game: a gentle falling line on a warm, slightly vibrating tone.
    Sound sound = Sound::Silence(step * notes.size() + 0.5);
    int i = 0;
    for (int note : notes) {
        const double hertz = NoteHertz(note);
        // A note lasts longer than its step, so it overlaps the next: at step 0.22 it sounds for
        // 0.352 s. The last one is held 0.4 s longer.
        const double length = step * 1.6 + (i + 1 == static_cast<int>(notes.size()) ? 0.4 : 0);
        auto tone = Partials(
            length, [=](double t) { return hertz * (1 + 0.006 * std::sin(2 * std::numbers::pi * 5 * t)); },
            {{1, 1, 0.03, 10}, {2, 0.3, 0.03, 10}, {3, 0.1, 0.03, 10}},
            [=](double t) { return Bump(t, length); });
        sound.Mix(tone, step * i, static_cast<float>(1.0 - 0.1 * i));
        ++i;
    }
    return sound;
}

// C major from C4 (60): the clicks climb through it.
constexpr int C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71;
constexpr int C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81, C6 = 84, E6 = 88, G6 = 91;

// "pop3" -> ("pop", 3); "next_screen_1" -> ("next_screen", 1); "game_won" -> ("game_won", 1).
std::pair<std::string, int> FamilyAndVariant(std::string_view name) {
    // Looks for digits from the end, so digits inside a name stay part of the family.
    std::size_t end = name.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
    if (end == name.size()) return {std::string(name), 1};
    const int variant = std::stoi(std::string(name.substr(end)));
    if (end > 0 && name[end - 1] == '_') --end;
    // Variants start at 1, and "pop0" is treated as "pop1". MakeEffect subtracts 1 and uses the
    // result in remainders and array indexes, which must not be negative.
    return {std::string(name.substr(0, end)), std::max(1, variant)};
}

}  // namespace

// Each name here needs a family that MakeEffect knows; for an unknown one it returns no sound.
std::vector<std::string> StandardEffects() {
    return {"pop1",          "pop2",          "pop3",          "pop4",          "chime1",
            "chime2",        "note1",         "note2",         "note3",         "note4",
            "crunch1",       "crunch2",       "purr1",         "rattle1",       "whoosh1",
            "whoosh2",       "next_screen_1", "next_screen_2", "close_1",       "close_2",
            "timer_warning", "game_lost",     "rule_changed",  "window_hidden", "game_won"};
}

// The family picks the recipe and the variant its pitch, rhythm or noise seed; families with a
// single sound ignore the variant. Normalize sets the level of each family against the others, so
// a new recipe needs its own.
std::optional<Sound> MakeEffect(std::string_view name) {
    const auto [family, variant] = FamilyAndVariant(name);
    const int v = variant - 1;
    // Variants walk up a pentatonic run, so any number of them stays in tune with the others.
    static constexpr int Run[] = {C5, D5, E5, G5, A5, C6};
    // Six notes, then the same six an octave up, then from the start again: v = 0 gives 72, v = 6
    // gives 84 and v = 12 gives 72. This keeps high variant numbers from climbing out of range.
    auto step = [&](int offset) { return Run[(v + offset) % 6] + 12 * ((v + offset) / 6 % 2); };

    // In the branches without braces the comma joins making and normalising into one statement; a
    // semicolon there would cut the else chain.
    Sound sound;
    if (family == "pop")
        sound = Pop(NoteHertz(step(0) - 12)), sound.Normalize(0.55f);
    else if (family == "chime")
        sound = Bell(NoteHertz(step(2) + 12), 0.5), sound.Normalize(0.4f);
    else if (family == "note")
        sound = Marimba(NoteHertz(step(0))), sound.Normalize(0.5f);
    else if (family == "crunch")
        sound = Crunch(v), sound.Normalize(0.45f);
    else if (family == "purr")
        sound = Purr(v), sound.Normalize(0.45f);
    else if (family == "rattle")
        sound = Rattle(v), sound.Normalize(0.4f);
    else if (family == "whoosh")
        sound = Whoosh(0.32, 500 + 100 * v, 2600 + 300 * v, 1, 50u + v), sound.Normalize(0.4f);
    else if (family == "next_screen") {
        // Odd variants rise a fifth from E5 (76 to 83), even ones from G5 (79 to 86).
        const int first = v % 2 == 0 ? E5 : G5;
        sound = Phrase([](double hz) { return Marimba(hz, 0.3); }, {first, first + 7}, 0.07, 0.3);
        sound.Normalize(0.5f);
    } else if (family == "close") {
        // The mirror image of next_screen: variant 1 falls from 83 to 76, the same two notes in
        // reverse.
        const int first = v % 2 == 0 ? B4 + 12 : A5;
        sound = Phrase([](double hz) { return Marimba(hz, 0.25); }, {first, first - 7}, 0.07, 0.25);
        sound.Normalize(0.42f);
    } else if (family == "timer_warning") {
        sound = Sound::Silence(0.45);
        sound.Mix(WoodTick(NoteHertz(E5 + 12)), 0);
        sound.Mix(WoodTick(NoteHertz(C5 + 12)), 0.2, 0.85f);
        sound.Normalize(0.5f);
    } else if (family == "game_lost") {
        // C4 - 1 is 59, the B just below C4, so the line falls 69, 65, 62, 59.
        sound = SoftSigh({A4, F4, D4, C4 - 1}, 0.22);
        sound.Normalize(0.45f);
    } else if (family == "rule_changed") {
        sound = Phrase([](double hz) { return Bell(hz, 0.6); }, {C6, E6, G6}, 0.06, 0.6);
        sound.Normalize(0.4f);
    } else if (family == "window_hidden") {
        sound = Whoosh(0.2, 900, 2200, 1, 77u);
        sound.Normalize(0.22f);
    } else if (family == "game_won") {
        Sound bells = Phrase([](double hz) { return Bell(hz, 0.9); }, {C5, E5, G5, C6}, 0.1, 0.9);
        Sound wood = Phrase([](double hz) { return Marimba(hz, 0.3); }, {C4, E4, G4, C5}, 0.1, 0.3);
        // The bars play the same tune an octave lower on the same 0.1 s step, so the notes strike
        // together. They are mixed into the bells because that sound is longer, 1.2 s against 0.6.
        bells.Mix(wood, 0, 0.5f);
        sound = bells;
        sound.Normalize(0.5f);
    } else {
        return std::nullopt;
    }
    // Some recipes, such as Whoosh and Phrase, do not fade their own edges, so this covers them
    // all.
    sound.FadeEdges(0.001, 0.01);
    return sound;
}

}  // namespace Maivor::Sounds
