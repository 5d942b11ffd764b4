#pragma once
// The game scene: the long-lived services, once each, and the first screen. It is registered under
// GameLoader::GameSceneName and loaded step by step behind the loading screen:
//   assets → languages → profile holder and Global → server link (social networks, server API, feedback)
//   → frame waiter → table generator → analytics → vibration → sound → screens
// The activation puts the scene into the running tree and destroys the loading scene.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/script/input_script.h"
#include "app/script/window_names.h"
#include "app/startup/utility/app_version_profile.h"
#include "core/rules/assets/asset_database.h"
#include "ui/bot/bot_settings.h"

namespace Maivor::App {

struct GameSceneSetup {
    std::filesystem::path AssetFolder;
    std::filesystem::path DataDir;
    Denovra::Utility::AppVersionProfile Profile;
    // The profile file, read again only if the holder is missing (AppVersionProfileRef).
    std::filesystem::path ProfileFile;
    // A development run (development_run.h): assets validated at load, the platform sign-in simulated,
    // running on in the background.
    bool Development = false;
    std::function<std::string()> DeviceLocale;
    // The synthesised sounds; empty: the build's sound folder. Without the audio device (headless runs)
    // the sound is mixed into nothing and the audio clock follows the frame clock.
    std::filesystem::path SoundFolder;
    bool OpenAudioDevice = true;
    // The automatic player's settings; it plays in development runs only.
    UI::BotSettings Bot;
    // Scripted input (--script) and the one window to open (--screen).
    std::optional<InputScript> Script;
    std::optional<WindowName> Screen;
};

// What the scene's objects point into; it outlives the scene (main owns it).
struct GameSceneResources {
    std::unique_ptr<Core::AssetDatabase> Assets;
    bool RumbleInstalled = false;
};

void RegisterGameScene(GameSceneSetup setup, GameSceneResources& resources);

}  // namespace Maivor::App
