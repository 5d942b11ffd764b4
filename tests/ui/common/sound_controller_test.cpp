/*
 * Runs the real SoundController on a silent output and checks what a player would hear through
 * mixer volumes, source positions and one-shot counts. The fixture loads the game's configuration
 * and mixer layout, fills the output with constant-level clips and hands it to a controller living
 * in a scene; a manual clock then moves sound and blends frame by frame. Much of the controller is
 * reached through static calls that act on the one current instance, so a test has to create it
 * before reading volumes. The last tests need no scene and read configuration and mixer JSON
 * directly, faulty input included.
 */
#include "ui/common/sound_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/audio/audio_clip.h"
#include "engine/sdl/audio/audio_format.h"
#include "engine/sdl/audio/audio_source.h"
#include "tests/support/prefs_folder.h"
#include "ui/common/presentation_random.h"

using namespace Maivor::Common;
using Denovra::Utility::EncryptedPlayerPrefs;
using State = SoundController::SoundState;

namespace {

// A frame of 0.02 s, used both to advance the clock and as the scene's fixed step.
constexpr float FrameTime = 1.0f / 50;

nlohmann::json ReadAsset(const char* file) {
    std::ifstream in(std::string(MAIVOR_SOURCE_DIR) + "/assets/sounds/" + file);
    return nlohmann::json::parse(in);
}

// The level is constant since the tests look only at timing and counts; a length of 0.3 s becomes
// 0.3 * SampleRate mono samples.
std::unique_ptr<Engine::AudioClip> Clip(const std::string& name, double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * Engine::AudioFormat::SampleRate), 0.25f);
    return std::make_unique<Engine::AudioClip>(Engine::AudioClip::FromMono(name, samples));
}

// The game's own sound configuration and mixer on the silent output, with short clips under the names
// the configuration uses; time moves only by Step.
class SoundControllerTest : public ::testing::Test {
  protected:
    SoundControllerTest() {
        Engine::Clock::Install(&_time);
        // A fixed seed makes random choices, such as the game music's start point, come out the
        // same in each run.
        PresentationRandom::Seed(7);
        _config = ReadAsset("sound_config.json");
        _mixer = ReadAsset("audio_mixer.json");
        _scene.SetFixedDeltaTime(FrameTime);
    }
    // Runs before the members are destroyed, so the clock lets go of _time while it still exists.
    ~SoundControllerTest() override { Engine::Clock::Install(nullptr); }

    // The clips are added first because the output is moved into the controller. The configuration
    // and mixer go in by address, so a test that changes _config must do so before this call. One
    // frame is run so that the controller has started when it is returned.
    SoundController& Create() {
        auto output = SoundOutput::Silent();
        for (const auto& info : _config["MenuSounds"])
            for (const auto& name : info["AudioClips"]) output->Clips().Add(Clip(name, 0.3));
        output->Clips().Add(Clip("menu_music", 3.0));
        output->Clips().Add(Clip("game_music", GameMusicLength));
        auto& object = _scene.Add(Engine::Object::Create("Sound Controller"));
        auto& controller = object.AddComponent<SoundController>(std::move(output), &_config, &_mixer);
        Step(1);
        return controller;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            _time.Advance(FrameTime);
            _scene.Frame();
        }
    }
    // Rounded, not truncated: 0.5 s divided by a float 0.02 may land just below 25 and would
    // otherwise lose a frame.
    void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / FrameTime))); }
    // Needs a living controller and a parameter the mixer knows, since both results are
    // dereferenced at once.
    static float Volume(std::string_view parameter) {
        return *SoundController::Instance()->Output().Mixer().GetFloat(parameter);
    }

    // Has to lie beyond the start points a test sets, 1, 2 and 3 s, so that playback from any of
    // them still has something left before the end.
    static constexpr double GameMusicLength = 4.0;
    StorageTesting::PrefsFolder _prefs;
    Engine::ManualTimeSource _time;
    nlohmann::json _config;
    nlohmann::json _mixer;
    // Declared last and so destroyed first: the controller in it was given the addresses of
    // _config and _mixer.
    Engine::Scene _scene;
};

TEST_F(SoundControllerTest, StoredSwitchesSetTheMixerFromTheFirstFrame) {
    struct Case {
        const char* Name;
        // An empty optional leaves the key out of the preferences altogether, which is a different
        // case from storing 0.
        std::optional<int> StoredSound, StoredMusic;
        bool SoundOn, MusicOn;
    };
    const Case cases[] = {
        {"nothing stored: both on", std::nullopt, std::nullopt, true, true},
        {"music 0", 1, 0, true, false},
        {"sound 0", 0, 1, false, true},
        {"a value other than 0 or 1 is off", 2, -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        (void)EncryptedPlayerPrefs::DeleteAll();
        // The preferences were wiped just before, so a value left by the previous case cannot
        // stand in for a missing key.
        if (c.StoredSound)
            (void)EncryptedPlayerPrefs::SetObject(SoundController::EnableSoundKey, *c.StoredSound);
        if (c.StoredMusic)
            (void)EncryptedPlayerPrefs::SetObject(SoundController::EnableMusicKey, *c.StoredMusic);
        auto& controller = Create();
        EXPECT_EQ(SoundController::EnableSound(), c.SoundOn);
        EXPECT_EQ(SoundController::EnableMusic(), c.MusicOn);
        // The Menu mix has the effects at 0 dB and the menu music at 0 dB (not yet blended: state None).
        EXPECT_EQ(Volume(SoundController::EffectsVolume), c.SoundOn ? 0.0f : SoundController::ZeroVolume);
        EXPECT_EQ(Volume(SoundController::MenuMusicVolume), c.MusicOn ? 0.0f : SoundController::ZeroVolume);
        // Still 0 dB, not the -80 dB of the Menu mix, because no state has been set yet.
        EXPECT_EQ(Volume(SoundController::GameMusicVolume), c.MusicOn ? 0.0f : SoundController::ZeroVolume);
        // The step lets the destroyed controller go before the next case creates its own; the
        // check after the loop confirms that the instance pointer is cleared.
        controller.GetObject().Destroy();
        Step(1);
    }
    EXPECT_EQ(SoundController::Instance(), nullptr);
}

TEST_F(SoundControllerTest, SwitchingMusicOnReleasesTheGroupsToTheMix) {
    (void)EncryptedPlayerPrefs::SetObject(SoundController::EnableMusicKey, 0);
    Create();
    SoundController::SetState(State::Menu);
    // Gives the Menu mix a full second to act, showing that the stored switch keeps the music
    // silent even with a state that would let it be heard.
    StepSeconds(1);
    EXPECT_EQ(Volume(SoundController::MenuMusicVolume), SoundController::ZeroVolume);
    // No frame is stepped between the switch and the checks: both the stored value and the volume
    // have to change within the call.
    SoundController::SetEnableMusic(true);
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<int>(SoundController::EnableMusicKey), 1);
    EXPECT_EQ(Volume(SoundController::MenuMusicVolume), 0.0f);    // the Menu mix
    EXPECT_EQ(Volume(SoundController::GameMusicVolume), -80.0f);  // silenced by the Menu mix itself
    SoundController::SetEnableSound(false);
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<int>(SoundController::EnableSoundKey), 0);
    EXPECT_EQ(Volume(SoundController::EffectsVolume), SoundController::ZeroVolume);
}

TEST_F(SoundControllerTest, BlendTimeDependsOnWhereTheStateComesFrom) {
    auto& controller = Create();
    auto& mixer = controller.Output().Mixer();
    const float transition = SoundController::Config().StateTransitionTime;
    const float change = SoundController::Config().VolumeChangeTime;
    // The checks below look at the mixer two frames after the short time has passed. If the long
    // time did not reach beyond that moment, the two blends could not be told apart.
    ASSERT_GT(transition, change + 2 * FrameTime);

    // Lets the blend into Menu finish, so that the next one measured starts from a settled mix.
    SoundController::SetState(State::Menu);
    StepSeconds(transition + FrameTime);
    // Main menu to the screen before a round: the long blend.
    SoundController::SetState(State::GameMenu);
    StepSeconds(change + 2 * FrameTime);
    // Still blending after the short time is up, so the long time was used.
    EXPECT_TRUE(mixer.IsTransitioning());
    StepSeconds(transition);
    EXPECT_FALSE(mixer.IsTransitioning());
    EXPECT_FLOAT_EQ(Volume(SoundController::GameMusicVolume), -3);

    // Game screen to the pause screen: the short one.
    SoundController::SetState(State::GamePlaying);
    StepSeconds(change + 2 * FrameTime);
    EXPECT_FALSE(mixer.IsTransitioning());
    EXPECT_FLOAT_EQ(Volume(SoundController::GameMusicVolume), -10);
    SoundController::SetState(State::GameMenu);
    StepSeconds(change + 2 * FrameTime);
    EXPECT_FALSE(mixer.IsTransitioning());
    EXPECT_FLOAT_EQ(Volume(SoundController::GameMusicVolume), -3);

    // Setting the state it already has starts nothing.
    SoundController::SetState(State::GameMenu);
    // Checked without stepping a frame, since a blend started by mistake would have had no time to
    // end.
    EXPECT_FALSE(mixer.IsTransitioning());
}

TEST_F(SoundControllerTest, GameMusicPlaysOnceFromAStartPointThenLoopsFromTheRestartPoint) {
    // Changed before Create, because the controller is given this object there. The points lie a
    // second apart, so a tolerance of 0.05 s tells them apart.
    _config["GameMusicStartPoints"] = {1.0, 2.0, 3.0};
    _config["GameMusicRestartPoint"] = 0.5;
    auto& controller = Create();
    auto& music = controller.GameMusicSource();
    auto& menuMusic = controller.MenuMusicSource();

    SoundController::SetState(State::Menu);
    Step(2);
    EXPECT_TRUE(menuMusic.IsPlaying());
    SoundController::SetState(State::GameMenu);
    EXPECT_TRUE(controller.IsGameMusicRunning());
    EXPECT_TRUE(menuMusic.IsPaused());
    Step(1);
    // One frame has played since the start, so it is taken off again: a reading of 2.02 means the
    // music began at 2.0.
    const double firstStart = music.Time() - FrameTime;
    EXPECT_TRUE(std::abs(firstStart - 1.0) < 0.05 || std::abs(firstStart - 2.0) < 0.05 ||
                std::abs(firstStart - 3.0) < 0.05)
        << firstStart;

    // Across rounds and pauses the music goes on.
    SoundController::SetState(State::GamePlaying);
    SoundController::SetState(State::GameMenu);
    EXPECT_TRUE(controller.IsGameMusicRunning());

    // At the end of the clip it starts again from the restart point, and again after every end.
    StepSeconds(static_cast<float>(GameMusicLength - firstStart) + 3 * FrameTime);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_LT(music.Time(), 0.5 + 0.2);
    // Another 5.0 s from about 0.58 passes the end a second time and arrives near 2.08, just under
    // the limit of 2.1.
    StepSeconds(static_cast<float>(GameMusicLength - 0.5) + 1.5f);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_LT(music.Time(), 0.5 + 1.6);

    // Back in the main menu the routine stops and the menu music resumes; the next game starts anew.
    SoundController::SetState(State::Menu);
    // Read right after the state change, without a frame in between: stopping the routine does not
    // wait for the next update.
    EXPECT_FALSE(controller.IsGameMusicRunning());
    EXPECT_TRUE(menuMusic.IsPlaying());
    SoundController::SetState(State::GameMenu);
    EXPECT_TRUE(controller.IsGameMusicRunning());
}

TEST_F(SoundControllerTest, MenuSoundsAndEffectsPlayOnTheEffectSource) {
    auto& controller = Create();
    auto& effects = controller.EffectSource();
    // Capture begins after Create, so the lists compared below hold only what these calls log.
    Engine::LogCapture log;
    SoundController::PlayMenuSound(MenuSoundType::NextScreen);
    SoundController::PlayMenuSound(MenuSoundType::GameWon);
    SoundController::PlaySoundEffect("pop1");  // a click sound named by a rule: not loaded here
    // Two, not three: the unknown clip adds a warning but no one-shot.
    EXPECT_EQ(effects.OneShotsPlaying(), 2);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Sound: no clip named \"pop1\""});
    // Create loads this clip from the configuration's menu sounds, so it can also be played by its
    // plain name.
    SoundController::PlaySoundEffect("game_lost");
    EXPECT_EQ(effects.OneShotsPlaying(), 3);
    // Longer than the 0.3 s clips, so the three one-shots have run out.
    StepSeconds(0.5f);
    EXPECT_EQ(effects.OneShotsPlaying(), 0);
    // WindowShown has no clips and is never played; asking for it stays quiet once reported.
    SoundController::PlayMenuSound(MenuSoundType::WindowShown);
    SoundController::PlayMenuSound(MenuSoundType::WindowShown);
    // Two requests but one entry: the missing clip is reported the first time only.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Sound: no clip for the menu sound WindowShown"});
}

TEST(SoundControllerWithoutInstance, StaticCallsDoNothing) {
    // Guards against a controller left over from another test, with which the calls below would
    // reach a real instance.
    ASSERT_EQ(SoundController::Instance(), nullptr);
    SoundController::PlayMenuSound(MenuSoundType::Close);
    SoundController::PlaySoundEffect("pop1");
    SoundController::SetState(SoundController::SoundState::GameMenu);
    EXPECT_EQ(SoundController::CurrentState(), SoundController::SoundState::None);
    // Config() can be read without a controller and then gives default settings.
    EXPECT_FLOAT_EQ(SoundController::Config().CharacterSoundDelay, 0.7f);
}

TEST(SoundConfigRead, TheGamesConfigurationAndFaultyOnes) {
    const auto game = ReadSoundConfig(ReadAsset("sound_config.json"));
    ASSERT_TRUE(game.Ok()) << game.Error();
    EXPECT_FLOAT_EQ(game->CharacterSoundRepeatInterval, 8);
    ASSERT_NE(game->Find(MenuSoundType::NextScreen), nullptr);
    // A kind without clips is found as null, so callers have to check before using the result.
    EXPECT_EQ(game->Find(MenuSoundType::WindowShown), nullptr);

    struct Case {
        const char* Json;
        const char* Error;
    };
    // The inputs are valid JSON with one wrong value apiece, so parsing succeeds and
    // ReadSoundConfig has to find the fault. The message names the configuration and the offending
    // field, not the fields that are left out.
    const Case cases[] = {
        {R"({"name":"S","VolumeChangeTime":"fast"})",
         "sound configuration \"S\": VolumeChangeTime must be a number of seconds"},
        {R"({"name":"S","CharacterSoundDelay":-1})",
         "sound configuration \"S\": CharacterSoundDelay must not be negative"},
        {R"({"name":"S","MenuSounds":[{"Type":"Boom","AudioClips":[]}]})",
         "sound configuration \"S\": unknown menu sound Type \"Boom\""},
        {R"({"name":"S","MenuSounds":[{"Type":"Close","AudioClips":[3]}]})",
         "sound configuration \"S\": AudioClips must be a list of clip names"},
    };
    for (const auto& c : cases) {
        const auto read = ReadSoundConfig(nlohmann::json::parse(c.Json));
        EXPECT_EQ(read.Error(), c.Error) << c.Json;
    }
}

TEST(AudioMixerLayoutBuild, FaultyLayoutsBuildNothing) {
    struct Case {
        const char* Json;
        const char* Error;
    };
    const Case cases[] = {
        {R"({"name":"M","Groups":[{"Parent":"Master"}]})", "audio mixer \"M\": Name is missing"},
        {R"({"name":"M","Groups":[{"Name":"A","Parent":"Nowhere"}]})",
         "audio mixer \"M\": group \"A\" cannot be added (see the log)"},
        {R"({"name":"M","Snapshots":[{"Name":"Menu","Volumes":{"Master":"loud"}}]})",
         "audio mixer \"M\": snapshot \"Menu\": the volume of Master must be decibels"},
        {R"({"name":"M","Sources":[{"Name":"S","Group":"Master","Loop":1}]})",
         "audio mixer \"M\": Loop of source \"S\" must be true or false"},
    };
    for (const auto& c : cases) {
        Engine::LogCapture log;
        // A fresh output for each case keeps groups or snapshots from one layout out of the next.
        auto output = SoundOutput::Silent();
        const auto built = BuildAudioMixer(nlohmann::json::parse(c.Json), *output);
        EXPECT_EQ(built.Error(), c.Error) << c.Json;
    }
    auto output = SoundOutput::Silent();
    const auto game = BuildAudioMixer(ReadAsset("audio_mixer.json"), *output);
    ASSERT_TRUE(game.Ok()) << game.Error();
    // The sources are looked up in the returned result, while the snapshots are looked up in the
    // mixer of the output that was passed in.
    EXPECT_NE(game->FindSource("Effects"), nullptr);
    EXPECT_NE(output->Mixer().FindSnapshot("GamePlaying"), nullptr);
}

}  // namespace
