/*
 * Plays the game's sounds on three sources and moves the mix between preset snapshots as the state
 * changes. The static calls reach the controller through g_instance. The constructor builds the
 * mixer, looks up sources, snapshots and menu clips once, and only then registers itself; Start
 * afterwards applies the stored switches. Switches work on exposed volumes and states on
 * snapshots, so the music can be silenced without changing the state. The game music is a routine
 * that the GameMenu state starts and the Menu state stops.
 */
#include "ui/common/sound_controller.h"

#include <nlohmann/json.hpp>

#include "engine/runtime/log.h"
#include "engine/sdl/audio/audio_clip.h"
#include "engine/sdl/audio/audio_mixer.h"
#include "engine/sdl/audio/audio_source.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "ui/common/presentation_random.h"
#include "ui/common/wait_for_seconds_dsp.h"

namespace Maivor::Common {

using Denovra::Utility::EncryptedPlayerPrefs;

namespace {

// Not owned: the constructor sets it and the destructor clears it.
SoundController* g_instance = nullptr;

// A switch is on when its stored value is exactly 1; a store that is not open reads as the default, on.
bool ReadSwitch(std::string_view key) {
    if (!EncryptedPlayerPrefs::IsOpen()) return true;
    return EncryptedPlayerPrefs::GetObjectOrEmpty<int>(key, 1) == 1;
}

// While the store is closed nothing is kept, though the setters still change the mixer.
void StoreSwitch(std::string_view key, bool on) {
    if (!EncryptedPlayerPrefs::IsOpen()) return;
    if (const auto stored = EncryptedPlayerPrefs::SetObject(key, on ? 1 : 0); !stored.Ok())
        Engine::Log::Warning("Sound: the switch " + std::string(key) + " was not stored: " + stored.Error());
}

// Both failures give the defaults, which hold no menu sounds and no start points for the game
// music.
SoundConfig ReadConfigOrDefault(const nlohmann::json* asset) {
    if (asset == nullptr) {
        Engine::Log::Error("Sound: no SoundConfig asset; the game plays no menu sounds");
        return {};
    }
    auto config = ReadSoundConfig(*asset);
    if (!config) {
        Engine::Log::Error("Sound: " + config.Error());
        return {};
    }
    return std::move(config).Value();
}

}  // namespace

// A null output is replaced by a silent one, so the rest of the class uses _output without a test.
// The mixer must be built before the sources and snapshots are looked up below.
SoundController::SoundController(std::unique_ptr<SoundOutput> output, const nlohmann::json* soundConfigAsset,
                                 const nlohmann::json* mixerAsset)
    : _output(output ? std::move(output) : SoundOutput::Silent()),
      _soundConfig(ReadConfigOrDefault(soundConfigAsset)) {
    if (mixerAsset == nullptr) {
        Engine::Log::Error("Sound: no AudioMixer asset; every source plays into the master group");
    } else if (auto layout = BuildAudioMixer(*mixerAsset, *_output); layout) {
        _layout = std::move(layout).Value();
    } else {
        Engine::Log::Error("Sound: " + layout.Error());
    }
    // RequireSource returns a reference, adding a source if need be, so these three pointers are
    // never null afterwards and are used unchecked.
    _gameMusicSource = &RequireSource(GameMusicSourceName);
    _menuMusicSource = &RequireSource(MenuMusicSourceName);
    _effectSource = &RequireSource(EffectSourceName);
    // Snapshots have no substitute and may stay null; BlendTo allows for that.
    _menuSnapshot = RequireSnapshot(MenuSnapshotName);
    _gamePlayingSnapshot = RequireSnapshot(GamePlayingSnapshotName);
    _gameMenuSnapshot = RequireSnapshot(GameMenuSnapshotName);

    const bool clipsLoaded = _output->Clips().Count() > 0;
    for (const auto& info : _soundConfig.MenuSounds) {
        // The kind fits the array because ReadSoundConfig accepts only names from the table of
        // eight.
        auto& clips = _menuClips[static_cast<std::size_t>(info.Type)];
        // A kind counts as filled once a clip was found for it, so an entry with none of its clips
        // loaded leaves room for a later entry of the same kind.
        if (!clips.empty()) continue;  // only the first entry of a kind is played
        for (const auto& name : info.AudioClips) {
            if (const auto* clip = _output->Clips().Find(name))
                clips.push_back(clip);
            else if (clipsLoaded)
                Engine::Log::Warning("Sound: menu sound " + std::string(MenuSoundTypeName(info.Type)) +
                                     " names clip \"" + name + "\", which is not among the sounds");
        }
    }
    // Last, so that the static calls do not reach a half-built controller. A controller made later
    // takes the place of an earlier one.
    g_instance = this;
}

SoundController::~SoundController() {
    // The comparison keeps an older controller's end from unregistering a newer one.
    if (g_instance == this) g_instance = nullptr;
}

SoundController* SoundController::Instance() {
    return g_instance;
}

// The substitute goes to the output but not into _layout, so asking twice for the same missing
// name would add two sources. The constructor asks once for each.
Engine::AudioSource& SoundController::RequireSource(std::string_view name) {
    if (auto* source = _layout.FindSource(name)) return *source;
    Engine::Log::Error("Sound: the mixer has no source \"" + std::string(name) + "\"; it plays into Master");
    return _output->AddSource(std::string(name), "Master");
}

const Engine::AudioMixSnapshot* SoundController::RequireSnapshot(std::string_view name) const {
    const auto* snapshot = _output->Mixer().FindSnapshot(name);
    if (snapshot == nullptr)
        Engine::Log::Error("Sound: the mixer has no preset mix \"" + std::string(name) + "\"");
    return snapshot;
}

const Engine::AudioClip* SoundController::FindClip(std::string_view name) const {
    return _output->Clips().Find(name);
}

void SoundController::Start() {
    // The mixer matches the stored switches from the first frame on.
    SetEnableSound(EnableSound());
    SetEnableMusic(EnableMusic());
}

void SoundController::Update() {
    _output->Update();
}

// --- sounds -------------------------------------------------------------------------------------------

void SoundController::PlayMenuSound(MenuSoundType type) {
    if (g_instance != nullptr) g_instance->PlayMenu(type);
}

void SoundController::PlayMenu(MenuSoundType type) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= _menuClips.size()) return;
    const auto& clips = _menuClips[index];
    if (clips.empty()) {
        // Only worth saying when there are sounds at all; without a device nothing is loaded.
        if (_output->Clips().Count() > 0 && !_missingReported[index]) {
            // One flag for each kind, so a sound asked for often is reported once.
            _missingReported[index] = true;
            Engine::Log::Error("Sound: no clip for the menu sound " + std::string(MenuSoundTypeName(type)));
        }
        return;
    }
    // Range leaves out its upper end: three clips give 0, 1 or 2. For an empty list it would
    // return 0, which is no valid index, so the return above is needed.
    _effectSource->PlayOneShot(*clips[PresentationRandom::Range(0, static_cast<int>(clips.size()))]);
}

void SoundController::PlaySoundEffect(const Engine::AudioClip* clip) {
    // A null clip is ignored, so the result of FindClip can be passed on unchecked.
    if (g_instance != nullptr && clip != nullptr) g_instance->_effectSource->PlayOneShot(*clip);
}

// Looks the name up at each call, unlike the menu sounds, and logs an unknown name each time.
void SoundController::PlaySoundEffect(std::string_view clipName) {
    if (g_instance == nullptr) return;
    if (const auto* clip = g_instance->FindClip(clipName)) {
        g_instance->_effectSource->PlayOneShot(*clip);
    } else if (g_instance->_output->Clips().Count() > 0) {
        Engine::Log::Warning("Sound: no clip named \"" + std::string(clipName) + "\"");
    }
}

// --- switches -----------------------------------------------------------------------------------------

bool SoundController::EnableSound() {
    return ReadSwitch(EnableSoundKey);
}

void SoundController::SetEnableSound(bool on) {
    // The value passed in is applied, not one read back, so the switch takes effect even when
    // storing fails.
    StoreSwitch(EnableSoundKey, on);
    if (g_instance != nullptr) g_instance->ApplySound(on);
}

bool SoundController::EnableMusic() {
    return ReadSwitch(EnableMusicKey);
}

void SoundController::SetEnableMusic(bool on) {
    StoreSwitch(EnableMusicKey, on);
    if (g_instance != nullptr) g_instance->ApplyMusic(on);
}

void SoundController::ApplySound(bool on) {
    auto& mixer = _output->Mixer();
    // Released, the active mix decides the volume again.
    if (on)
        (void)mixer.ClearFloat(EffectsVolume);
    else
        (void)mixer.SetFloat(EffectsVolume, ZeroVolume);
}

void SoundController::ApplyMusic(bool on) {
    auto& mixer = _output->Mixer();
    // Menu and game music have separate exposed volumes but share one switch.
    for (const auto parameter : {MenuMusicVolume, GameMusicVolume}) {
        if (on)
            (void)mixer.ClearFloat(parameter);
        else
            (void)mixer.SetFloat(parameter, ZeroVolume);
    }
}

// --- state --------------------------------------------------------------------------------------------

void SoundController::SetState(SoundState state) {
    if (g_instance != nullptr) g_instance->ChangeState(state);
}

SoundController::SoundState SoundController::CurrentState() {
    return g_instance != nullptr ? g_instance->_state : SoundState::None;
}

const SoundConfig& SoundController::Config() {
    // Static, so the returned reference stays valid. The other branch refers into the controller
    // and must not be kept beyond its life.
    static const SoundConfig defaults;
    return g_instance != nullptr ? g_instance->_soundConfig : defaults;
}

void SoundController::BlendTo(const Engine::AudioMixSnapshot* snapshot, float seconds) {
    if (snapshot != nullptr) _output->Mixer().TransitionTo(*snapshot, seconds);
}

// Setting the current state again does nothing, so it neither restarts music nor begins a new
// blend.
void SoundController::ChangeState(SoundState state) {
    if (state == _state) return;
    switch (state) {
        case SoundState::GameMenu:
            // Only this state starts the game music. Coming back from GamePlaying finds the
            // routine still running and leaves the music where it is.
            if (!_gameMusic.IsRunning()) _gameMusic = StartRoutine(GameMusic());
            _menuMusicSource->Pause();
            // Reads the old state, which is why _state is assigned only after the switch. By
            // default, coming from Menu blends over 0.8 seconds and from GamePlaying over 0.1.
            BlendTo(_gameMenuSnapshot, _state == SoundState::Menu ? _soundConfig.StateTransitionTime
                                                                  : _soundConfig.VolumeChangeTime);
            break;
        case SoundState::GamePlaying:
            BlendTo(_gamePlayingSnapshot, _soundConfig.VolumeChangeTime);
            break;
        case SoundState::Menu:
            // The game music source keeps its place; the menu mix silences it.
            _gameMusic.Stop();
            // Music paused by GameMenu goes on from its place, music that is not playing starts,
            // and music already playing is left alone.
            if (_menuMusicSource->IsPaused())
                _menuMusicSource->UnPause();
            else if (!_menuMusicSource->IsPlaying())
                _menuMusicSource->Play();
            BlendTo(_menuSnapshot, _soundConfig.StateTransitionTime);
            break;
        // Music and mix stay as they are; only the state is recorded.
        case SoundState::None:
            break;
    }
    _state = state;
}

// Once from a random start point to the end, then from the restart point for as long as it runs.
Engine::Routine SoundController::GameMusic() {
    auto& music = *_gameMusicSource;
    const auto& points = _soundConfig.GameMusicStartPoints;
    // With start points 10 and 40 the music begins at one of them; with none it begins at 0.
    const float start =
        points.empty() ? 0.0f : points[PresentationRandom::Range(0, static_cast<int>(points.size()))];
    music.SetTime(start);
    music.Play();
    // A 120-second clip started at 45 leaves 75 seconds to wait. Without a clip the length is 0.
    const double length = music.Clip() != nullptr ? music.Clip()->Length() : 0.0;
    co_await WaitForSecondsDsp(*_output, length - start);
    // Has no exit of its own; the Menu state ends it by stopping the routine.
    for (;;) {
        // The position is set before every replay, so later rounds begin at the restart point and
        // not at the random start. The one-second wait that follows also limits a source that does
        // not play, such as one without a clip, to about one attempt a second.
        music.SetTime(_soundConfig.GameMusicRestartPoint);
        music.Play();
        // Real time: the music goes on while the game's time is stopped.
        co_await RealSeconds(1);
        while (music.IsPlaying()) co_await NextFrame();
    }
}

}  // namespace Maivor::Common
