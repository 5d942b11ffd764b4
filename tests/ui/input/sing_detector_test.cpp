// The sing detector fed with sound made here: a sung note (a voice-like tone with harmonics and vibrato),
// silence, room noise, and claps.
#include "ui/input/sing_detector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

#include "engine/runtime/log.h"
#include "engine/runtime/object.h"
#include "engine/runtime/scene.h"

namespace {

using Maivor::UI::SingDetector;

constexpr int Rate = 16000;
constexpr double Pi = std::numbers::pi;

std::vector<float> Note(double seconds, double pitch, float loudness) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * Rate));
    double phase = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double f = pitch * (1 + 0.01 * std::sin(2 * Pi * 5.5 * t));  // a singer's vibrato
        phase += 2 * Pi * f / Rate;
        samples[i] = static_cast<float>(
            loudness * (0.6 * std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase)));
    }
    return samples;
}

std::vector<float> Noise(double seconds, float loudness, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<float> gauss(0, loudness);
    std::vector<float> samples(static_cast<std::size_t>(seconds * Rate));
    for (float& s : samples) s = gauss(random);
    return samples;
}

// Short sharp bursts four times a second: loud, but no pitch.
std::vector<float> Claps(double seconds) {
    std::vector<float> samples = Noise(seconds, 0.01f, 3);
    std::mt19937 random(9);
    std::uniform_real_distribution<float> burst(-0.8f, 0.8f);
    for (std::size_t start = 0; start < samples.size(); start += Rate / 4)
        for (std::size_t i = start; i < std::min(samples.size(), start + 400); ++i)
            samples[i] += burst(random) * std::exp(-static_cast<float>(i - start) / 120);
    return samples;
}

// The flag after each check, feeding the sound in pieces the size of a frame's capture.
std::vector<bool> FlagsWhileFeeding(SingDetector& detector, const std::vector<float>& sound) {
    std::vector<bool> flags;
    const std::size_t piece = Rate / 30;
    const std::size_t check = static_cast<std::size_t>(Rate * SingDetector::CheckInterval);
    std::size_t fed = 0;
    while (fed < sound.size()) {
        const std::size_t n = std::min(piece, sound.size() - fed);
        detector.Feed(std::span(sound).subspan(fed, n));
        if ((fed + n) / check != fed / check) flags.push_back(SingDetector::IsSinging());
        fed += n;
    }
    return flags;
}

int Count(const std::vector<bool>& flags) {
    return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}

TEST(SingDetector, ASungNoteRaisesTheFlagWhileItLasts) {
    SingDetector detector(Rate);
    std::vector<float> sound = Noise(2, 0.005f, 1);  // a quiet room first: the background
    const std::vector<float> note = Note(1.5, 220, 0.3f);
    sound.insert(sound.end(), note.begin(), note.end());
    const std::vector<float> after = Noise(1, 0.005f, 2);
    sound.insert(sound.end(), after.begin(), after.end());

    const std::vector<bool> flags = FlagsWhileFeeding(detector, sound);
    ASSERT_EQ(flags.size(), 18u);
    EXPECT_EQ(Count({flags.begin(), flags.begin() + 8}), 0);       // the room
    EXPECT_EQ(Count({flags.begin() + 8, flags.begin() + 14}), 6);  // the note, every check of it
    EXPECT_EQ(Count({flags.begin() + 14, flags.end()}), 0);        // gone with the note
}

TEST(SingDetector, HighAndLowVoicesCountLoudNoiseAndClapsDoNot) {
    struct Case {
        const char* What;
        std::vector<float> Sound;
        bool Singing;
    };
    const Case cases[] = {
        {"a low voice", Note(1, 110, 0.3f), true},
        {"a high voice", Note(1, 880, 0.2f), true},
        {"silence", std::vector<float>(Rate, 0.0f), false},
        {"loud noise", Noise(1, 0.3f, 5), false},
        {"claps", Claps(1), false},
        {"a whisper of a note", Note(1, 220, 0.005f), false},
    };
    for (const Case& c : cases) {
        SingDetector detector(Rate);
        EXPECT_EQ(Count(FlagsWhileFeeding(detector, c.Sound)) > 0, c.Singing) << c.What;
    }
}

TEST(SingDetector, ANoteNoLouderThanTheRoomDoesNotCount) {
    SingDetector detector(Rate);
    // A loud room of voices' hum, then a note at the same level.
    std::vector<float> sound = Noise(3, 0.2f, 7);
    const std::vector<float> note = Note(1, 220, 0.28f);
    sound.insert(sound.end(), note.begin(), note.end());
    const std::vector<bool> flags = FlagsWhileFeeding(detector, sound);
    EXPECT_EQ(Count(flags), 0);
    EXPECT_GT(detector.MovingAverage(), 0.15f);
}

// Enabled in a scene with no microphone (the dummy driver), the detector runs its frames, hears nothing
// and says so once as information; it still hears what it is fed.
TEST(SingDetector, WithoutAMicrophoneStaysQuietAndStillTakesFedSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::LogCapture log;
    Engine::Scene scene;
    scene.SetFixedDeltaTime(1.0f / 60);
    auto& detector = scene.Add(Engine::Object::Create("Sing")).AddComponent<SingDetector>(Rate);
    for (int frame = 0; frame < 120; ++frame) {
        scene.Frame();
        ASSERT_FALSE(SingDetector::IsSinging()) << "frame " << frame;
    }
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
    detector.Feed(Note(1.0, 220, 0.3f));
    scene.Frame();
    EXPECT_TRUE(SingDetector::IsSinging());
}

}  // namespace
