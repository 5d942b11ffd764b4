/*
 * Connects framework services to their sources by installing callbacks, and opens the preference
 * store that some of them use. Most of the work is deferred: the language callbacks run when
 * Localization asks for something, so OpenStorage has to succeed before the language is first read
 * or stored. Failures that the game can live with are logged here; only a store that cannot be
 * opened in either way is returned as an error.
 */
#include "app/startup/startup_wiring.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "core/records/game_statistics.h"
#include "engine/runtime/log.h"
#include "engine/sdl/device_locale.h"
#include "engine/sdl/display.h"
#include "engine/sdl/haptics.h"
#include "framework/device/vibrator.h"
#include "framework/localization/language_table.h"
#include "framework/localization/locale_language.h"
#include "framework/localization/localization.h"
#include "framework/network/feedback_collector.h"
#include "framework/social/device_info.h"
#include "framework/storage/encrypted_player_prefs.h"

namespace Maivor::App {

using Denovra::Localization::Localization;
using Denovra::Utility::EncryptedPlayerPrefs;

namespace {
// Shared with the callback installed in the Vibrator, so the device closes only when both have let
// go of it.
std::shared_ptr<Engine::RumbleDevice> g_rumble;
}

Base::Result<void> OpenStorage(const std::filesystem::path& dataDir,
                               const std::optional<std::filesystem::path>& settingsFile) {
    const Base::Result<Denovra::Utility::StorageSettings> settings =
        Denovra::Utility::ResolveStorageSettings(settingsFile);
    if (!settings) return Base::Fail("No storage settings: " + settings.Error());
    const Base::Result<void> opened = EncryptedPlayerPrefs::Open(dataDir, *settings);
    if (opened) return Base::Success();
    const Base::Result<void> copied = EncryptedPlayerPrefs::OpenInMemoryCopy(dataDir, *settings);
    // The message carries the first error, the one from opening the folder itself, because that is
    // the cause the user can act on.
    if (!copied)
        return Base::Fail("Cannot open the stored preferences in " + dataDir.string() + ": " +
                          opened.Error());
    Engine::Log::Error("Cannot open the stored preferences in " + dataDir.string() + ": " + opened.Error() +
                       "; the game runs on a copy in memory and keeps nothing of this run");
    return Base::Success();
}

Denovra::Localization::LocalizationConfig LoadLanguageTables(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With an error code passed in, a folder that cannot be opened yields an empty iteration
    // instead of an exception, and the config comes back without tables.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".tsv") files.push_back(entry.path());
    if (error)
        Engine::Log::Error("Cannot read the language tables in " + folder.string() + ": " + error.message());
    // Directory iteration has no defined order. Sorting makes the tables load into the shared
    // config in the same sequence on every machine.
    std::sort(files.begin(), files.end());
    Denovra::Localization::LocalizationConfig config;
    for (const auto& file : files) {
        if (const Base::Result<void> read = Denovra::Localization::ReadLanguageTable(file, config); !read)
            Engine::Log::Error(read.Error());
    }
    return config;
}

std::string DeviceLocale() {
    return Engine::PreferredLocale();
}

// Both arguments are moved into the callbacks, which therefore own what they use after this call
// returns.
void WireLocalization(std::filesystem::path tableFolder, std::function<std::string()> deviceLocale) {
    Localization::SetConfigLoader([folder = std::move(tableFolder)] { return LoadLanguageTables(folder); });
    Localization::SetLanguageStore(
        [](std::string_view key) { return EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>(key); },
        [](std::string_view key, std::string_view value) {
            if (const auto stored = EncryptedPlayerPrefs::SetObject<std::string>(key, std::string(value));
                !stored)
                Engine::Log::Error("Cannot store the language: " + stored.Error());
        });
    // Calling an empty std::function would throw, so a missing source is answered with an empty
    // language name.
    Localization::SetSystemLanguageSource([source = std::move(deviceLocale)] {
        return source ? Denovra::Localization::LanguageNameFromLocale(source()) : std::string();
    });
}

void WireFeedbackSources() {
    Denovra::Utility::FeedbackCollector::SetPlayTimeSource(
        [] { return Core::GameStatistics::TotalGameTime(); });
    // The display is looked up once, now, and only its description is handed on. Call this after
    // the display has been opened, or feedback will report "no display".
    const Engine::Display* display = Engine::Display::Current();
    Denovra::Utility::DeviceInfo::SetGraphicsDeviceVersion(display ? display->GraphicsDescription()
                                                                   : "no display");
}

std::uint64_t VaryingSeed() {
    std::random_device entropy;
    const auto now =
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // The shift binds tighter than ^, so one draw fills the upper 32 bits and the other the lower
    // 32. The clock is then mixed over the whole value.
    return (static_cast<std::uint64_t>(entropy()) << 32 ^ entropy()) ^ now;
}

bool InstallRumbleVibration() {
    g_rumble = Engine::RumbleDevice::Open();
    if (!g_rumble) return false;
    // The callback holds its own share of the device, so it never calls into one that is already
    // closed.
    Denovra::Utility::Vibrator::InstallPlatform(
        {[] { return true; },
         [device = g_rumble](std::int64_t milliseconds) { device->Rumble(milliseconds); }});
    return true;
}

void ReleaseRumbleVibration() {
    // The platform is replaced first because its callback keeps a share of the device; resetting
    // g_rumble alone would not close it while that callback exists.
    Denovra::Utility::Vibrator::InstallPlatform({});
    g_rumble.reset();
}

}  // namespace Maivor::App
