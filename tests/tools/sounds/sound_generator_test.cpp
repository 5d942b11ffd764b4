/*
 * Checks the sound generator against the game's own assets: clips named in the configuration need
 * recipes, and the generated effects and voices must be short, audible, within level and at rest
 * at both ends. ReadSoundList turns the assets folder and a list of extra names into effect and
 * voice names, which the tests feed to MakeEffect and MakeVoice. The two music pieces are measured
 * in bars, and the game music must agree with the points written in the configuration. The tests
 * share only a constant path, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tools/sounds/recipes.h"
#include "tools/sounds/sound_list.h"

using namespace Maivor::Sounds;

namespace {

const std::string Assets = std::string(MAIVOR_SOURCE_DIR) + "/assets";

// A missing or malformed file makes parse throw, which fails the calling test instead of handing
// it an empty configuration.
nlohmann::json SoundConfig() {
    std::ifstream in(Assets + "/sounds/sound_config.json");
    return nlohmann::json::parse(in);
}

// A short sound that starts and ends at rest, never clips and is not silent.
void ExpectCleanEffect(const std::string& name, const Sound& sound) {
    SCOPED_TRACE(name);
    // Stops this helper before front() and back() would read an empty vector; the caller still
    // goes on to its next sound.
    ASSERT_GT(sound.Frames(), 0);
    EXPECT_LE(sound.Seconds(), 1.5);
    const float peak = sound.Peak();
    EXPECT_TRUE(std::isfinite(peak));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 0.6f);
    EXPECT_LT(std::abs(sound.Samples.front()), 0.01f);
    EXPECT_LT(std::abs(sound.Samples.back()), 0.01f);
}

}  // namespace

TEST(SoundGeneratorTest, EveryClipTheAssetsNameHasARecipe) {
    const SoundList list = ReadSoundList(Assets, {});
    // The message is evaluated only when the check fails, so front() is reached only with at least
    // one problem in the list.
    EXPECT_TRUE(list.Problems.empty()) << list.Problems.front();

    std::set<std::string> effects(list.Effects.begin(), list.Effects.end());
    const auto config = SoundConfig();
    for (const auto& entry : config["MenuSounds"])
        for (const auto& clip : entry["AudioClips"])
            EXPECT_TRUE(effects.contains(clip.get<std::string>())) << clip;
    for (const auto& name : list.Effects) EXPECT_TRUE(MakeEffect(name).has_value()) << name;

    ASSERT_GE(list.Voices.size(), 24u);  // twelve characters, two voices each
    std::set<std::string> characters;
    for (const auto& voice : list.Voices) {
        EXPECT_TRUE(HasVoiceRecipe(voice.Character)) << voice.Clip;
        characters.insert(voice.Character);
    }
    for (const auto& character : characters) {
        // Counted per character because the total of 24 alone could be met by one character with
        // many clips and another with a single one.
        const auto count = std::count_if(list.Voices.begin(), list.Voices.end(),
                                         [&](const VoiceName& v) { return v.Character == character; });
        EXPECT_GE(count, 2) << character;
    }
}

TEST(SoundGeneratorTest, EveryPlayedMenuSoundKindHasClips) {
    std::set<std::string> kinds;
    const auto config = SoundConfig();
    for (const auto& entry : config["MenuSounds"])
        if (!entry["AudioClips"].empty()) kinds.insert(entry["Type"].get<std::string>());
    // Compared as whole sets, so a kind that gains its first clip fails the test just as one that
    // loses its last clip does.
    EXPECT_EQ(kinds, (std::set<std::string>{"NextScreen", "Close", "TimerWarning", "GameLost", "RuleChanged",
                                            "WindowHidden", "GameWon"}));
}

TEST(SoundGeneratorTest, EffectsAndVoicesAreShortCleanAndWithinLevel) {
    const SoundList list = ReadSoundList(Assets, {"dog"});
    for (const auto& name : list.Effects) ExpectCleanEffect(name, *MakeEffect(name));
    for (const auto& voice : list.Voices)
        ExpectCleanEffect(voice.Clip, MakeVoice(voice.Character, voice.Variant));
    ExpectCleanEffect("owl_3", MakeVoice("owl", 3));  // past the recipe's two variants
}

TEST(SoundGeneratorTest, SameNameSameSoundAndVariantsDiffer) {
    EXPECT_EQ(MakeEffect("pop1")->Samples, MakeEffect("pop1")->Samples);
    EXPECT_NE(MakeEffect("pop1")->Samples, MakeEffect("pop2")->Samples);
    EXPECT_EQ(MakeVoice("cat", 1).Samples, MakeVoice("cat", 1).Samples);
    EXPECT_NE(MakeVoice("cat", 1).Samples, MakeVoice("cat", 2).Samples);
    EXPECT_NE(MakeVoice("dog", 1).Samples, MakeVoice("yak", 1).Samples);  // unknown names differ by name
    // Effects have no fallback: an unknown effect name gives no sound, while an unknown voice name
    // still gets one of its own.
    EXPECT_FALSE(MakeEffect("boing1").has_value());
}

TEST(SoundGeneratorTest, GameMusicPointsOfTheConfigurationAreItsBarLines) {
    const Music game = MakeGameMusic();
    const auto config = SoundConfig();
    const auto starts = config["GameMusicStartPoints"].get<std::vector<double>>();
    ASSERT_EQ(starts.size(), game.StartPoints.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // Ten microseconds of tolerance leave room for the rounded decimals in the JSON file.
        EXPECT_NEAR(starts[i], game.StartPoints[i], 1e-5);
        EXPECT_LT(starts[i], game.Clip.Seconds() - game.BarSeconds);  // at least a bar left to play
    }
    EXPECT_NEAR(config["GameMusicRestartPoint"].get<double>(), game.RestartPoint, 1e-5);
    EXPECT_NEAR(std::fmod(game.Clip.Seconds(), game.BarSeconds), 0, 1e-3);
    EXPECT_EQ(game.Clip.Channels, 2);
    EXPECT_LE(game.Clip.Peak(), 0.61f);
}

TEST(SoundGeneratorTest, MenuMusicLoopsWithoutAStep) {
    const Music menu = MakeMenuMusic();
    const auto& s = menu.Clip.Samples;
    ASSERT_EQ(menu.Clip.Channels, 2);
    // Samples are interleaved left, right. With 6 samples the last frame is s[4] and s[5], so
    // s[size - 2] is compared with the left s[0] and s[size - 1] with the right s[1].
    ASSERT_GT(s.size(), 4u);
    // The last frame flows into the first as smoothly as neighbouring frames do inside the piece.
    EXPECT_LT(std::abs(s[0] - s[s.size() - 2]), 0.05f);
    EXPECT_LT(std::abs(s[1] - s[s.size() - 1]), 0.05f);
    EXPECT_NEAR(std::fmod(menu.Clip.Seconds(), menu.BarSeconds), 0, 1e-3);
}

TEST(SoundGeneratorTest, VoiceNamesAndExtraVoices) {
    struct Case {
        std::string Name, Clip, Character;
        int Variant;
    };
    // The number is split off at the last underscore, so "sea_lion_3" keeps "sea_lion". Only the
    // character is lowercased, not the clip. "fox_" has no digits after its underscore, so the
    // whole name is the character and "_1" is appended, and variant 0 is raised to 1.
    const Case cases[] = {
        {"owl_2", "owl_2", "owl", 2},  {"Owl_1", "Owl_1", "owl", 1},
        {"dog", "dog_1", "dog", 1},    {"sea_lion_3", "sea_lion_3", "sea_lion", 3},
        {"fox_", "fox__1", "fox_", 1}, {"hen_0", "hen_0", "hen", 1},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseVoiceName(c.Name);
        EXPECT_EQ(parsed.Clip, c.Clip) << c.Name;
        EXPECT_EQ(parsed.Character, c.Character) << c.Name;
        EXPECT_EQ(parsed.Variant, c.Variant) << c.Name;
    }
    const SoundList list = ReadSoundList("", {"dog", "cat_3", ""});
    std::vector<std::string> clips;
    for (const auto& voice : list.Voices) clips.push_back(voice.Clip);
    // A bare "dog" brings two variants while "cat_3" stays a single clip, and the result is
    // ordered by clip name, not by request.
    EXPECT_EQ(clips, (std::vector<std::string>{"cat_3", "dog_1", "dog_2"}));
}

TEST(SoundGeneratorTest, UnreadableAssetsAreReported) {
    const SoundList list = ReadSoundList(std::string(MAIVOR_SOURCE_DIR) + "/no_such_assets", {});
    ASSERT_EQ(list.Problems.size(), 1u);
    EXPECT_NE(list.Problems[0].find("sound_config.json: cannot be read"), std::string::npos);
}
