/*
 * Drives the mixer through a small tree of groups with a hand-moved clock, so that each blend can
 * be checked at an exact moment. Snapshots set the decibels of the groups they name, exposed
 * parameters can pin a group over the mix, and the gain of a group is the product of the gains
 * from the master down to it. Each test starts in the menu mix, and Frame moves the clock and then
 * the mixer.
 */
#include "engine/sdl/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/sdl/audio/audio_gain.h"

using namespace Engine;

// The game's layout: two music groups under Music, effects and voices, three preset mixes.
class AudioMixerTest : public ::testing::Test {
  protected:
    // The order matters: a parent group must exist before its children, and groups before the
    // parameters and snapshots that name them, since unknown names are refused when added.
    void SetUp() override {
        Clock::Install(&time);
        Clock::BeginFrame();  // the first frame has no delta
        music = mixer.AddGroup("Music");
        menuMusic = mixer.AddGroup("MenuMusic", "Music");
        gameMusic = mixer.AddGroup("GameMusic", "Music");
        effects = mixer.AddGroup("Effects");
        voice = mixer.AddGroup("Voice", "Effects");
        mixer.ExposeVolume("MenuMusicVolume", "MenuMusic");
        mixer.ExposeVolume("GameMusicVolume", "GameMusic");
        mixer.ExposeVolume("EffectsVolume", "Effects");
        // The fixture keeps the addresses of the snapshots, so adding a later one must not move
        // the earlier ones.
        menu = &mixer.AddSnapshot("Menu", {{"MenuMusic", 0}, {"GameMusic", -80}, {"Effects", -4}});
        playing = &mixer.AddSnapshot("GamePlaying", {{"MenuMusic", -80}, {"GameMusic", -20}, {"Effects", 0}});
        // A transition of 0 seconds applies at once, without an Update. All tests therefore start
        // at MenuMusic 0, GameMusic -80 and Effects -4.
        menu->TransitionTo(0);
    }
    // The clock holds a pointer to this fixture's time source, so it must be released before the
    // fixture is destroyed.
    void TearDown() override { Clock::Install(nullptr); }

    // One frame of the given length, as the frame loop and the device would run it.
    void Frame(double seconds) {
        // The source moves first, BeginFrame turns the move into a delta, and Update then uses it.
        // The unscaled delta keeps a blend going at time scale 0.
        time.Advance(seconds);
        Clock::BeginFrame();
        mixer.Update(Clock::UnscaledDeltaTime());
    }

    ManualTimeSource time;
    AudioMixer mixer;
    int music = 0, menuMusic = 0, gameMusic = 0, effects = 0, voice = 0;
    const AudioMixSnapshot* menu = nullptr;
    const AudioMixSnapshot* playing = nullptr;
};

TEST_F(AudioMixerTest, GroupGainsMultiplyDownTheTree) {
    // Groups the snapshot leaves out keep their level. Multiplying gains adds decibels: Music is
    // -6 - 6 = -12, MenuMusic -12 - 8 = -20, and Voice -6 - 4 = -10 through Effects.
    mixer.AddSnapshot("Quiet", {{"Master", -6}, {"Music", -6}, {"MenuMusic", -8}}).TransitionTo(0);
    EXPECT_NEAR(mixer.GroupGain(AudioMixer::MasterGroup), 0.501f, 1e-3f);
    EXPECT_NEAR(mixer.GroupGain(music), 0.251f, 1e-3f);
    EXPECT_NEAR(mixer.GroupGain(menuMusic), DecibelsToGain(-20), 1e-4f);
    EXPECT_NEAR(mixer.GroupGain(voice), DecibelsToGain(-10), 1e-4f);  // Effects -4 from the menu mix
    EXPECT_EQ(mixer.GroupGain(gameMusic), 0.0f);                      // -80 anywhere is silence

    std::array<float, AudioMixer::MaximumGroups> gains{};
    mixer.Gains(gains);
    for (int g = 0; g < mixer.GroupCount(); ++g) EXPECT_FLOAT_EQ(gains[g], mixer.GroupGain(g)) << g;
}

TEST_F(AudioMixerTest, SnapshotBlendsOverItsTimeWithTheFrameClock) {
    playing->TransitionTo(0.4f);
    EXPECT_TRUE(mixer.IsTransitioning());
    // Starting a transition changes nothing yet; the first Update does.
    EXPECT_FLOAT_EQ(mixer.GroupVolume(menuMusic), 0);
    Frame(0.1);
    // 0.1 of 0.4 s is a quarter of the way: MenuMusic covers 20 of its 80 dB, GameMusic 15 of 60,
    // and Effects 1 of 4.
    EXPECT_FLOAT_EQ(mixer.GroupVolume(menuMusic), -20);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(gameMusic), -65);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(effects), -3);
    Frame(0.2);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(menuMusic), -60);
    Frame(0.3);  // past the end: lands exactly on the snapshot
    EXPECT_FLOAT_EQ(mixer.GroupVolume(menuMusic), -80);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(gameMusic), -20);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(effects), 0);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(voice), 0);  // not in either snapshot: untouched
    EXPECT_FALSE(mixer.IsTransitioning());
}

TEST_F(AudioMixerTest, BlendFollowsRealTimeWhenTheGameIsPaused) {
    Clock::SetTimeScale(0);
    playing->TransitionTo(0.2f);
    Frame(0.1);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(menuMusic), -40);
    // The time scale belongs to the global clock, so leaving it at 0 would carry over into later
    // tests.
    Clock::SetTimeScale(1);
}

TEST_F(AudioMixerTest, NewTransitionStartsFromWhereTheOldOneHadGot) {
    playing->TransitionTo(1);
    Frame(0.25);
    Frame(0.25);
    ASSERT_FLOAT_EQ(mixer.GroupVolume(menuMusic), -40);
    // Halfway through, MenuMusic is at -40 and GameMusic at -50. The new blend takes these as its
    // start, so there is no jump in loudness.
    menu->TransitionTo(1);
    Frame(0.25);
    Frame(0.25);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(menuMusic), -20);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(gameMusic), -65);  // from -50 towards -80
}

TEST_F(AudioMixerTest, PinnedParameterHoldsWhileTheMixBlendsUnderneath) {
    // A set parameter overrides the mix for its group until it is cleared. The blend goes on
    // underneath, which is why clearing shows -40, half of the way from 0 to -80, and not the old
    // 0.
    ASSERT_TRUE(mixer.SetFloat("MenuMusicVolume", SilenceDecibels));
    playing->TransitionTo(1);
    Frame(0.25);
    Frame(0.25);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(menuMusic), -80);
    EXPECT_EQ(mixer.GroupGain(menuMusic), 0.0f);
    EXPECT_FLOAT_EQ(*mixer.GetFloat("MenuMusicVolume"), -80);
    ASSERT_TRUE(mixer.ClearFloat("MenuMusicVolume"));
    EXPECT_FLOAT_EQ(*mixer.GetFloat("MenuMusicVolume"), -40);  // the mix's value, mid-blend
    // Values under the floor are raised to -80.
    mixer.SetFloat("EffectsVolume", -500);
    EXPECT_FLOAT_EQ(*mixer.GetFloat("EffectsVolume"), SilenceDecibels);
}

TEST_F(AudioMixerTest, UnknownNamesAreRefusedWithAnError) {
    LogCapture log;
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", 0));
    EXPECT_FALSE(mixer.ClearFloat("MusicVolume"));
    EXPECT_FALSE(mixer.GetFloat("MusicVolume").has_value());
    EXPECT_EQ(mixer.AddGroup("Music"), -1);
    EXPECT_EQ(mixer.AddGroup("Ambience", "Nowhere"), -1);
    // Refused because the parameter name is taken since SetUp; the group itself exists.
    EXPECT_FALSE(mixer.ExposeVolume("EffectsVolume", "Effects"));
    // An unknown group costs the snapshot just that entry: Voice is kept, so one volume remains.
    const auto& snapshot = mixer.AddSnapshot("Odd", {{"Nowhere", 0}, {"Voice", -10}});
    EXPECT_EQ(snapshot.Volumes().size(), 1u);
    // The messages come in call order. Three calls used the unknown parameter but two lines name
    // it: GetFloat reports it by an empty result alone.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "Audio mixer: unknown parameter \"MusicVolume\"",
                                "Audio mixer: unknown parameter \"MusicVolume\"",
                                "Audio mixer: group \"Music\" exists already",
                                "Audio mixer: unknown parent group \"Nowhere\" of \"Ambience\"",
                                "Audio mixer: cannot expose \"EffectsVolume\" for group \"Effects\"",
                                "Audio mixer: snapshot \"Odd\" names unknown group \"Nowhere\"",
                            }));
    EXPECT_EQ(mixer.FindSnapshot("GamePlaying"), playing);
    EXPECT_EQ(mixer.FindSnapshot("Nothing"), nullptr);
}
