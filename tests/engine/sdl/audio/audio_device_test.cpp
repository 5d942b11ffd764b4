/*
 * Runs the audio device on SDL's dummy and disk drivers, so playback, clip loading and mixing are
 * tested without sound hardware. SDL's own thread renders the audio and moves the audio clock, so
 * the tests poll with WaitFor instead of assuming a fixed delay. Input sounds are WAV files
 * written into a temporary folder by WriteToneWav. The disk test closes its device before it reads
 * back the recording.
 */
#include "engine/sdl/audio/audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/runtime/log.h"
#include "engine/sdl/audio/audio_clip_library.h"
#include "tests/support/temp_folder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Shifts the low byte out first, so the file comes out the same on a host of either byte order:
// 0x1234 written as 2 bytes gives 0x34, then 0x12.
void WriteLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit WAV file of a sine tone.
void WriteToneWav(const fs::path& path, int sampleRate, double seconds, double hertz, double level) {
    // The product is cut down to whole frames: 22050 Hz for 0.5 s gives 11025.
    const auto frames = static_cast<std::uint32_t>(sampleRate * seconds);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of the format chunk
    // and 8 of the data header make 36, plus 2 bytes per frame. 11025 frames give 22086.
    WriteLittleEndian(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    WriteLittleEndian(out, 16, 4);
    WriteLittleEndian(out, 1, 2);  // PCM
    WriteLittleEndian(out, 1, 2);  // mono
    WriteLittleEndian(out, sampleRate, 4);
    // Bytes per second, then bytes per frame, then bits per sample. They must agree with each
    // other: 44100 frames of 2 bytes make 88200 bytes a second.
    WriteLittleEndian(out, sampleRate * 2, 4);
    WriteLittleEndian(out, 2, 2);
    WriteLittleEndian(out, 16, 2);
    out.write("data", 4);
    WriteLittleEndian(out, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double value = level * std::sin(2 * M_PI * hertz * i / sampleRate);
        // Goes through int16_t first so that a negative sample keeps its two's complement bits: -1
        // is written as 0xFFFF.
        WriteLittleEndian(
            out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767))), 2);
    }
}

// Waits for SDL's audio thread, with a deadline far beyond what it needs.
template <typename Condition>
bool WaitFor(Condition condition) {
    // The steady clock does not jump when the system time is changed. The condition is tested
    // before the deadline, so one that holds already returns at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

class AudioDeviceTest : public ::testing::Test {
  protected:
    // Must stay above the reference below: members are initialised in declaration order, and the
    // reference binds to this object's path.
    TestSupport::TempFolder _temp{"audio"};
    const fs::path& folder = _temp.Path();
};

TEST_F(AudioDeviceTest, DummyDriverPlaysAndTheAudioClockAdvances) {
    auto device = AudioDevice::Open({.Driver = "dummy"});
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->DriverName(), "dummy");
    {
        // A second device is refused while the first lives, and the first goes on working: the
        // rest of the test plays through it. The block ends the log capture before that.
        LogCapture log;
        EXPECT_EQ(AudioDevice::Open({.Driver = "dummy"}), nullptr);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"Audio: the audio device is open already"});
    }
    const double start = device->DspTime();
    ASSERT_TRUE(WaitFor([&] { return device->DspTime() > start + 0.05; }));

    const auto clip = AudioClip::FromMono("blip", std::vector<float>(2205, 0.5f));  // 50 ms
    auto& effects = device->AddSource("Effects", "Master");
    effects.SetClip(&clip);
    effects.Play();
    // Nothing stops the source here: it stops by itself once the 2205 frames have been rendered,
    // and its position goes back to 0.
    ASSERT_TRUE(WaitFor([&] { return !effects.IsPlaying(); }));
    EXPECT_EQ(effects.Time(), 0.0);
}

TEST_F(AudioDeviceTest, ClipsLoadFromFilesConvertedToTheMixingFormat) {
    // One file at half the mixing rate and one at the full rate, so that loading is checked with
    // and without resampling.
    WriteToneWav(folder / "pop1.wav", 22050, 0.5, 440, 0.5);
    WriteToneWav(folder / "chime1.wav", 44100, 0.25, 880, 0.5);
    // The .wav name gets this file tried and reported as an error, while the .txt file is passed
    // over silently. Hence two clips and one error below.
    std::ofstream(folder / "broken.wav") << "not a sound";
    std::ofstream(folder / "notes.txt") << "ignored";

    auto device = AudioDevice::Open({.Driver = "dummy"});
    ASSERT_NE(device, nullptr);
    AudioClipLibrary clips;
    LogCapture log;
    EXPECT_EQ(clips.LoadFolder(*device, folder.string()), 2);
    ASSERT_EQ(log.Errors().size(), 1u);
    // Finding the prefix at position 0 means "starts with"; the reason after the colon is left
    // open.
    EXPECT_EQ(
        log.Errors()[0].rfind("Audio: cannot load clip \"" + (folder / "broken.wav").string() + "\": ", 0),
        0u);

    const AudioClip* pop = clips.Find("pop1");
    ASSERT_NE(pop, nullptr);
    EXPECT_NEAR(pop->Length(), 0.5, 0.001);  // 22.05 kHz resampled to 44.1 kHz
    ASSERT_NE(clips.Find("chime1"), nullptr);
    EXPECT_NEAR(clips.Find("chime1")->Length(), 0.25, 0.001);
    EXPECT_EQ(clips.Find("broken"), nullptr);

    log.Clear();
    EXPECT_EQ(device->LoadClip((folder / "missing.wav").string()), nullptr);
    // The log was cleared above, so the missing file makes the first error and the missing folder
    // the second.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(clips.LoadFolder(*device, (folder / "nowhere").string()), 0);
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(AudioDeviceTest, DiskDriverRecordsWhatWasMixedAtTheGroupVolume) {
    const fs::path recording = folder / "mixed.raw";
    ::setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);  // about 20 times faster than real time
    WriteToneWav(folder / "tone.wav", 44100, 0.2, 440, 0.5);
    {
        // The device lives in its own block so that it is closed, and the recording complete,
        // before the file is read. The two variables must be set before this call, as SDL reads
        // them when it opens the device.
        auto device = AudioDevice::Open({.Driver = "disk"});
        ASSERT_NE(device, nullptr);
        const int effectsGroup = device->Mixer().AddGroup("Effects");
        device->Mixer().ExposeVolume("EffectsVolume", "Effects");
        device->Mixer().SetFloat("EffectsVolume", -6);
        // Has to follow SetFloat and come before the wait, so that the time waited counts from the
        // new gain.
        device->Update();
        auto clip = device->LoadClip((folder / "tone.wav").string());
        ASSERT_NE(clip, nullptr);
        auto& effects = device->AddSource("Effects", "Effects");
        ASSERT_EQ(effects.Group(), effectsGroup);
        const double gainsSet = device->DspTime();  // the next buffer ramps to the new gain; let it pass
        // Were the tone to start while the gain still falls from 1 to 0.501, its first peaks would
        // be too loud and the peak check would fail.
        ASSERT_TRUE(WaitFor([&] { return device->DspTime() > gainsSet + 0.1; }));
        effects.PlayOneShot(*clip);
        ASSERT_TRUE(WaitFor([&] { return effects.OneShotsPlaying() == 0; }));
    }
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unsetenv("SDL_DISKAUDIODELAY");

    std::ifstream in(recording, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
    // 0.2 s of stereo is 17640 samples. The file must hold more, as it also has the silence from
    // before the tone.
    ASSERT_GT(samples.size(), 2u * 44100 / 5);
    int peak = 0, loud = 0;
    for (auto s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        if (std::abs(static_cast<int>(s)) > 2000) ++loud;
    }
    // Works out at about 8208. Full volume would give about 16384, far outside the tolerance.
    EXPECT_NEAR(peak, 0.5 * 0.501 * 32767, 200);  // the tone at -6 dB
    EXPECT_GT(loud, 44100 / 10);                  // a good part of its 0.2 s, both channels
}

TEST_F(AudioDeviceTest, UnknownDriverIsRefusedAndLeavesNothingOpen) {
    {
        LogCapture log;
        EXPECT_EQ(AudioDevice::Open({.Driver = "no_such_driver"}), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0].rfind("Audio: cannot start SDL audio: ", 0), 0u);
    }
    // If the failed attempt had left its mark, this call would be refused as a second device.
    EXPECT_NE(AudioDevice::Open({.Driver = "dummy"}), nullptr);
}
