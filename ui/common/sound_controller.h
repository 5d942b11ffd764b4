#pragma once
// SoundController: everything the game sounds. Short menu sounds by kind, one-shot effects (a removed
// card's click, a character's voice), the menu music and the game music, on three sources: game music,
// menu music and effects. The mix follows the sound state the screens set, by blending between three
// preset mixes ("Menu", "GamePlaying", "GameMenu"); the switches for sound and music are stored
// preferences, and turning one off pins its mixer groups at silence at once.
//
// One long-lived service of the game scene, reached through the static calls, which do nothing while
// there is no controller (a window tested on its own). It works the same without an audio device
// (SoundOutput::Silent): nothing is heard, the clock and the mix still move.
//
//   SoundController::PlayMenuSound(MenuSoundType::NextScreen);
//   SoundController::SetState(SoundController::SoundState::GameMenu);
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/runtime/component.h"
#include "ui/common/audio_mixer_layout.h"
#include "ui/common/menu_sound_type.h"
#include "ui/common/sound_config.h"
#include "ui/common/sound_output.h"

namespace Engine {
class AudioClip;
class AudioMixSnapshot;
class AudioSource;
}  // namespace Engine

namespace Maivor::Common {

class SoundController : public Engine::Component {
  public:
    enum class SoundState { None = 0, Menu = 1, GamePlaying = 2, GameMenu = 3 };

    static constexpr float ZeroVolume = -80;  // decibels: silence
    static constexpr std::string_view EnableSoundKey = "EnableSound";
    static constexpr std::string_view EnableMusicKey = "EnableMusic";
    // The mixer's exposed volumes and the names the layout gives the sources and the preset mixes.
    static constexpr std::string_view MenuMusicVolume = "MenuMusicVolume";
    static constexpr std::string_view GameMusicVolume = "GameMusicVolume";
    static constexpr std::string_view EffectsVolume = "EffectsVolume";
    static constexpr std::string_view GameMusicSourceName = "GameMusic";
    static constexpr std::string_view MenuMusicSourceName = "MenuMusic";
    static constexpr std::string_view EffectSourceName = "Effects";
    static constexpr std::string_view MenuSnapshotName = "Menu";
    static constexpr std::string_view GamePlayingSnapshotName = "GamePlaying";
    static constexpr std::string_view GameMenuSnapshotName = "GameMenu";

    // The output with its clips loaded, the configuration, and the mixer layout (asset JSON objects; a
    // missing or faulty asset is logged and the defaults are used).
    SoundController(std::unique_ptr<SoundOutput> output, const nlohmann::json* soundConfigAsset,
                    const nlohmann::json* mixerAsset);
    ~SoundController() override;

    static SoundController* Instance();

    // One clip of the first MenuSounds entry of that kind, chosen at random, once on the effect source.
    static void PlayMenuSound(MenuSoundType type);
    // The clip once on the effect source, over anything else playing there.
    static void PlaySoundEffect(const Engine::AudioClip* clip);
    // The loaded clip of that name (rules and characters name their sounds); an unknown name is logged.
    static void PlaySoundEffect(std::string_view clipName);

    // The switches: on when the stored value is exactly 1 (default 1). Writing stores and applies them.
    static bool EnableSound();
    static void SetEnableSound(bool on);
    static bool EnableMusic();
    static void SetEnableMusic(bool on);

    static void SetState(SoundState state);
    static SoundState CurrentState();
    // The configuration; the defaults while there is no controller.
    static const SoundConfig& Config();

    SoundOutput& Output() { return *_output; }
    Engine::AudioSource& GameMusicSource() { return *_gameMusicSource; }
    Engine::AudioSource& MenuMusicSource() { return *_menuMusicSource; }
    Engine::AudioSource& EffectSource() { return *_effectSource; }
    bool IsGameMusicRunning() const { return _gameMusic.IsRunning(); }
    // The clip a loaded clip name stands for, or nullptr.
    const Engine::AudioClip* FindClip(std::string_view name) const;

  protected:
    void Start() override;
    void Update() override;

  private:
    Engine::AudioSource& RequireSource(std::string_view name);
    const Engine::AudioMixSnapshot* RequireSnapshot(std::string_view name) const;
    void PlayMenu(MenuSoundType type);
    void ApplySound(bool on);
    void ApplyMusic(bool on);
    void ChangeState(SoundState state);
    void BlendTo(const Engine::AudioMixSnapshot* snapshot, float seconds);
    Engine::Routine GameMusic();

    std::unique_ptr<SoundOutput> _output;
    SoundConfig _soundConfig;
    AudioMixerLayout _layout;
    Engine::AudioSource* _gameMusicSource = nullptr;
    Engine::AudioSource* _menuMusicSource = nullptr;
    Engine::AudioSource* _effectSource = nullptr;
    const Engine::AudioMixSnapshot* _menuSnapshot = nullptr;
    const Engine::AudioMixSnapshot* _gamePlayingSnapshot = nullptr;
    const Engine::AudioMixSnapshot* _gameMenuSnapshot = nullptr;
    // The clips of each menu sound kind, found once among the loaded clips.
    std::array<std::vector<const Engine::AudioClip*>, MenuSoundTypeCount> _menuClips;
    std::array<bool, MenuSoundTypeCount> _missingReported{};
    Engine::RoutineHandle _gameMusic;
    SoundState _state = SoundState::None;
};

}  // namespace Maivor::Common
