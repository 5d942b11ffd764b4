/*
 * Calls the renderer directly, without a device or a thread, so playback can be checked frame by
 * frame. A source takes commands such as Play, Pause and SetTime, and each Render call mixes the
 * next frames from it and moves its position and the audio clock. The counting clip shows where
 * playback stood, and clips of a constant level show how many voices were added and at what gain.
 */
#include "engine/sdl/audio/audio_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/sdl/audio/audio_clip.h"
#include "engine/sdl/audio/audio_format.h"
#include "engine/sdl/audio/audio_gain.h"
#include "engine/sdl/audio/audio_source.h"

using namespace Engine;

namespace {

// A clip whose every sample holds its own frame index, so the output tells where playback stood.
AudioClip CountingClip(int frames) {
    // Two equal samples per frame, as the format is interleaved stereo. Frame numbers must stay
    // within 32767 to fit a sample.
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i) samples.insert(samples.end(), 2, static_cast<std::int16_t>(i));
    return AudioClip("counting", std::move(samples));
}

AudioClip LevelClip(int frames, float level) {
    return AudioClip::FromMono("level", std::vector<float>(frames, level));
}

// The sample value of a level at full gain: 0.25 gives 8192.
std::int16_t Sample(float level) {
    return static_cast<std::int16_t>(std::lround(level * 32767));
}

}  // namespace

class AudioRendererTest : public ::testing::Test {
  protected:
    // Renders the next frames into silence; returns the left channel.
    std::vector<int> Render(int frames) {
        std::vector<std::int16_t> out(2 * frames, 0);
        renderer.Render(out.data(), frames);
        std::vector<int> left(frames);
        for (int i = 0; i < frames; ++i) {
            // Left is at the even places and right at the odd ones. The test clips carry the same
            // signal on both, so a difference would mean the channels were mixed up.
            left[i] = out[2 * i];
            EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "frame " << i;
        }
        return left;
    }
    static double Seconds(int frames) { return static_cast<double>(frames) / AudioFormat::SampleRate; }

    AudioRenderer renderer;
    // The source belongs to group 1, so its gain is the second entry of the vectors given to
    // SetGroupGains. The renderer must be declared first, as it creates the source.
    AudioSource& source = renderer.AddSource("Effects", 1);
    const AudioClip counting = CountingClip(1000);
    const AudioClip quarter = LevelClip(300, 0.25f);
};

TEST_F(AudioRendererTest, PlaysOnceThenStopsAndRewinds) {
    source.SetClip(&counting);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    auto first = Render(600);
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[599], 599);
    EXPECT_DOUBLE_EQ(source.Time(), Seconds(600));
    auto second = Render(600);
    // 400 frames of the clip were left, so index 399 is its last frame and the rest of the buffer
    // stays silent.
    EXPECT_EQ(second[399], 999);
    EXPECT_TRUE(std::all_of(second.begin() + 400, second.end(), [](int s) { return s == 0; }));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0);
}

TEST_F(AudioRendererTest, ClipEndingWithTheBufferStopsAtOnce) {
    source.SetClip(&counting);
    source.Play();
    // The buffer takes exactly the whole clip. The end must be noticed in this call, not in the
    // next one, which would have nothing to play.
    Render(1000);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioRendererTest, LoopWrapsAroundAndKeepsPlaying) {
    source.SetClip(&counting);
    source.SetLoop(true);
    source.Play();
    auto out = Render(2500);
    EXPECT_EQ(out[999], 999);
    EXPECT_EQ(out[1000], 0);
    // 2500 frames are two full rounds and 500 more, so the last one heard is 499 and the next is
    // 500.
    EXPECT_EQ(out[2499], 499);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), Seconds(500));
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Render(10)[0], 0);
}

TEST_F(AudioRendererTest, SeekBeforePlayAndWhilePlaying) {
    source.SetClip(&counting);
    // A position set before Play is kept by it. While playing, a seek takes effect with the next
    // frame rendered.
    source.SetTime(Seconds(441));
    EXPECT_DOUBLE_EQ(source.Time(), Seconds(441));
    source.Play();
    EXPECT_EQ(Render(1)[0], 441);
    source.SetTime(Seconds(900));
    EXPECT_EQ(Render(1)[0], 900);
    source.Play();  // no seek since the last Play: starts over
    // A frame has been rendered since the seek to 900, so Play does not go back there or carry on
    // from 901.
    EXPECT_EQ(Render(1)[0], 0);
    source.SetTime(100);  // beyond the end: clamped, and the clip ends
    EXPECT_DOUBLE_EQ(source.Time(), counting.Length());
    EXPECT_EQ(Render(1)[0], 0);
    EXPECT_FALSE(source.IsPlaying());
    // A negative time is raised to 0, even with the source stopped.
    source.SetTime(-3);
    EXPECT_EQ(source.Time(), 0.0);
}

TEST_F(AudioRendererTest, SeekOnALoopPlaysToTheEndThenFromTheStart) {
    source.SetClip(&counting);
    source.SetLoop(true);
    source.SetTime(Seconds(800));
    source.Play();
    auto out = Render(400);
    // From 800 there are 200 frames to the end. The loop then goes back to 0, not to the place of
    // the seek.
    EXPECT_EQ(out[199], 999);
    EXPECT_EQ(out[200], 0);
}

TEST_F(AudioRendererTest, PauseHoldsThePosition) {
    source.SetClip(&counting);
    source.Play();
    Render(100);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    // Rendering goes on during the pause but must not move the source, which resumes at frame 100.
    EXPECT_EQ(Render(50), std::vector<int>(50, 0));
    EXPECT_DOUBLE_EQ(source.Time(), Seconds(100));
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Render(1)[0], 100);
}

TEST_F(AudioRendererTest, OneShotsOverlapEachOtherAndTheClip) {
    source.SetClip(&quarter);
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(quarter);
    Render(100);
    source.PlayOneShot(quarter);
    auto out = Render(250);
    // The first one-shot has 200 of its 300 frames left here, so it is gone by index 220. The
    // second lasts beyond this buffer, hence one still playing.
    EXPECT_NEAR(out[0], 3 * Sample(0.25f), 2);    // clip and both one-shots
    EXPECT_NEAR(out[220], 2 * Sample(0.25f), 2);  // the first one-shot has ended
    EXPECT_EQ(source.OneShotsPlaying(), 1);
    // Stop ends the one-shots of the source along with its clip.
    source.Stop();
    EXPECT_EQ(source.OneShotsPlaying(), 0);
    EXPECT_EQ(Render(10), std::vector<int>(10, 0));
}

TEST_F(AudioRendererTest, FinishedOneShotsFreeTheirVoicesAndABusyPoolGivesWayToTheNewest) {
    const AudioClip quiet = LevelClip(300, 0.01f);
    // Starts one voice per frame, five more than the pool holds. None has reached its 300 frames
    // by itself, so the last five must take the place of others.
    for (int i = 0; i < AudioRenderer::OneShotVoices + 5; ++i) {
        source.PlayOneShot(quiet);
        Render(1);
    }
    EXPECT_EQ(source.OneShotsPlaying(), AudioRenderer::OneShotVoices);
    auto out = Render(300);
    // The tolerance grows with the number of voices because each may be off by one through
    // rounding.
    EXPECT_NEAR(out[0], AudioRenderer::OneShotVoices * Sample(0.01f), AudioRenderer::OneShotVoices);
    EXPECT_NEAR(out[298], Sample(0.01f), 1);  // the newest, started one frame before
    // The newest voice had played one frame, so its remaining 299 end at index 298.
    EXPECT_EQ(out[299], 0);
    EXPECT_EQ(source.OneShotsPlaying(), 0);
}

TEST_F(AudioRendererTest, GroupGainsRampAcrossOneBufferAndSilenceStillAdvances) {
    source.SetClip(&quarter);
    source.SetLoop(true);
    source.Play();
    const std::vector<float> half = {1, DecibelsToGain(-6)};
    renderer.SetGroupGains(half);
    auto ramp = Render(200);
    // The gain changes in small steps over the 200 frames, about 20 sample units each, so the
    // first is near the old level and the last near the new one. A sudden change would be heard as
    // a click.
    EXPECT_NEAR(ramp[0], Sample(0.25f), 25);
    EXPECT_NEAR(ramp[199], Sample(0.25f) * 0.501, 10);
    auto steady = Render(10);
    EXPECT_NEAR(steady[0], Sample(0.25f) * 0.501, 2);

    const std::vector<float> silent = {1, DecibelsToGain(SilenceDecibels)};
    renderer.SetGroupGains(silent);
    // Lets the ramp down to 0 pass, so the next buffer must be exactly silent. The loop still
    // advances underneath, from frame 10 to 60 of 300.
    Render(100);
    const double before = source.Time();
    EXPECT_EQ(Render(50), std::vector<int>(50, 0));
    EXPECT_NEAR(source.Time(), std::fmod(before + Seconds(50), quarter.Length()), 1e-9);

    const std::vector<float> loudMaster = {8, 8};  // the sum clips instead of wrapping
    renderer.SetGroupGains(loudMaster);
    Render(300);
    // 8 times 8192 is 65536, beyond a 16-bit sample, so the output must stay at the highest value.
    EXPECT_EQ(Render(1)[0], 32767);
}

TEST_F(AudioRendererTest, TheAudioClockCountsRenderedFrames) {
    EXPECT_EQ(renderer.Time(), 0.0);
    // No source plays: the clock counts frames handed out, whether or not they hold sound.
    Render(441);
    Render(44100 - 441);
    EXPECT_EQ(renderer.RenderedFrames(), 44100);
    EXPECT_DOUBLE_EQ(renderer.Time(), 1.0);
}

TEST_F(AudioRendererTest, ClipOfNoFramesEndsAtOnceEvenLooped) {
    const AudioClip empty("empty", {});
    source.SetClip(&empty);
    // Looping over nothing could never fill a buffer, so an empty clip must end even with the loop
    // on.
    source.SetLoop(true);
    source.Play();
    EXPECT_EQ(Render(10), std::vector<int>(10, 0));
    EXPECT_FALSE(source.IsPlaying());
    source.PlayOneShot(empty);
    Render(10);
    EXPECT_EQ(source.OneShotsPlaying(), 0);
}
