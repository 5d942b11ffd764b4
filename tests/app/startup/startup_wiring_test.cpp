// The platform wiring of start-up over the real stored preferences and the bundled language tables.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "app/startup/startup_wiring.h"
#include "core/records/game_statistics.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene.h"
#include "engine/sdl/display.h"
#include "engine/sdl/haptics.h"
#include "framework/device/vibrator.h"
#include "framework/localization/localization.h"
#include "framework/network/feedback_collector.h"
#include "framework/social/device_info.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tests/support/temp_folder.h"

namespace AppTest {
namespace {

using Denovra::Localization::Localization;
using Denovra::Utility::EncryptedPlayerPrefs;

const std::filesystem::path Tables = std::filesystem::path(MAIVOR_SOURCE_DIR) / "assets" / "localization";

// Each test gets its own temporary data folder with a real store in it. The store and Localization
// are reached through static calls, so their state outlives the fixture unless it is put back.
class StartupWiringTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(Maivor::App::OpenStorage(_folder.Path(), std::nullopt).Error(), "");
        Localization::ResetForTests();
    }
    void TearDown() override {
        Localization::ResetForTests();
        // TearDown runs before the fixture's members are destroyed, so the store is closed before
        // its folder is removed.
        EncryptedPlayerPrefs::Close();
    }

    // A start of the game on a device with this locale: the wiring, then the first use.
    static void Start(const std::string& deviceLocale) {
        // Forgets the language of the start before, as a new process would, but leaves the stored
        // preference alone. The tests use this to tell a first start from a later one.
        Localization::ResetForTests();
        // The locale is captured by value because the callback is handed over to the wiring and
        // must not refer to a parameter of this function.
        Maivor::App::WireLocalization(Tables, [deviceLocale] { return deviceLocale; });
        Localization::TryInit();
    }
    // Reads the preference directly from the store, past Localization, so a test can see what was
    // saved and not just what is in use.
    static std::optional<std::string> Stored() {
        return EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>(Localization::LanguageKey);
    }

    TestSupport::TempFolder _folder{"wiring"};
};

TEST_F(StartupWiringTest, TheDeviceLanguageChoosesOnAFirstStartAndIsStored) {
    struct Case {
        const char* Locale;
        const char* Language;
    };
    // No Ukrainian table: its speakers get Russian; an unknown or missing locale gets English.
    for (const Case c : {Case{"uk_UA", "Russian"}, Case{"be_BY", "Russian"}, Case{"de-AT", "German"},
                         Case{"fr_FR", "English"}, Case{"", "English"}}) {
        // Without this the language stored by the case before would win: be_BY leaves "Russian",
        // and de-AT would then come out as Russian instead of German.
        ASSERT_TRUE(EncryptedPlayerPrefs::DeleteKey(Localization::LanguageKey).Ok());
        Start(c.Locale);
        EXPECT_EQ(Localization::Language(), c.Language) << c.Locale;
        EXPECT_EQ(Stored(), std::optional<std::string>(c.Language)) << c.Locale;
    }
}

TEST_F(StartupWiringTest, AStoredLanguageWinsOverTheDeviceAndLastsAcrossRuns) {
    // Stored before the start, so the ru_RU device below has a saved choice to compete with.
    ASSERT_TRUE(EncryptedPlayerPrefs::SetObject<std::string>(Localization::LanguageKey, "German").Ok());
    Start("ru_RU");
    EXPECT_EQ(Localization::Language(), "German");
    Localization::SetLanguage("Russian");
    // The next run, with the store opened again from its file.
    EncryptedPlayerPrefs::Close();
    // The same folder is opened again, so the language must have reached the file. The en_US
    // device then shows that "Russian" comes from there and not from the locale.
    ASSERT_EQ(Maivor::App::OpenStorage(_folder.Path(), std::nullopt).Error(), "");
    Start("en_US");
    EXPECT_EQ(Localization::Language(), "Russian");
    EXPECT_EQ(Localization::Get("good_localization"), "True");
}

// A data folder the store cannot use does not stop the game: one error names the folder, and the game
// runs on a store in memory (that it starts with the entries the folder's file still has is shown in
// tests/engine/runtime/prefs_store_test.cpp); nothing in the folder is changed.
TEST_F(StartupWiringTest, AnUnusableDataFolderStartsTheGameOnAStoreInMemory) {
    // SetUp has already opened a store in the usable folder; it is closed so that the loop below
    // opens its own.
    EncryptedPlayerPrefs::Close();
    const std::filesystem::path file = _folder.Path() / "not a folder";
    std::ofstream(file) << "a file where the data folder should be";
    const std::filesystem::path taken = _folder.Path() / "taken";
    std::filesystem::create_directories(taken / Engine::PrefsStore::FileName);  // a folder takes its name
    // The two folders fail differently: the first path is a plain file, the second is a real
    // folder in which the store's file name is taken by a directory.
    for (const std::filesystem::path& folder : {file, taken}) {
        Engine::LogCapture log;
        // OpenStorage still reports success here; the trouble shows in the log and in the empty
        // path checked below.
        ASSERT_EQ(Maivor::App::OpenStorage(folder, std::nullopt).Error(), "") << folder;
        ASSERT_EQ(log.Errors().size(), 1u) << folder;
        EXPECT_TRUE(log.Errors()[0].starts_with("Cannot open the stored preferences in " + folder.string()))
            << log.Errors()[0];
        EXPECT_TRUE(EncryptedPlayerPrefs::IsOpen());
        EXPECT_TRUE(EncryptedPlayerPrefs::Path().empty());
        EXPECT_TRUE(EncryptedPlayerPrefs::SetObject<std::string>(Localization::LanguageKey, "Russian").Ok());
        EXPECT_EQ(Stored(), std::optional<std::string>("Russian"));
        // Closed in each round so that the next folder is opened from a clean start.
        EncryptedPlayerPrefs::Close();
    }
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "a file where the data folder should be");
    // Together with the text read back above, this shows that neither obstacle was overwritten or
    // filled.
    EXPECT_TRUE(std::filesystem::is_empty(taken / Engine::PrefsStore::FileName));
}

TEST_F(StartupWiringTest, LanguageTablesThatCannotBeReadAreLoggedAndLeftOut) {
    TestSupport::TempFolder tables("tables");
    std::ofstream(tables.Path() / "a.tsv") << "Key\tEnglish\nhello\tHello\n";
    // The header announces two columns but the row has one, which makes this table unreadable.
    std::ofstream(tables.Path() / "b.tsv") << "Key\tEnglish\nbroken\n";
    std::ofstream(tables.Path() / "notes.txt") << "not a table";
    Engine::LogCapture log;
    const auto config = Maivor::App::LoadLanguageTables(tables.Path());
    ASSERT_EQ(config.Languages.size(), 1u);
    EXPECT_EQ(config.Languages[0].Dictionary.size(), 1u);
    // One error for three files: b.tsv is reported, while notes.txt is passed over without a word.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("b.tsv"), std::string::npos) << log.Errors()[0];
}

TEST_F(StartupWiringTest, FeedbackReportsTheStatisticsPlayTimeAndTheDisplaysGraphics) {
    using Denovra::Utility::FeedbackCollector;
    // 3723 seconds are 1 × 3600 + 2 × 60 + 3, which the message must show as 01:02:03.
    Maivor::Core::GameStatistics::SetTotalGameTime(Denovra::Utility::TimeSpan::FromSeconds(3723));
    Engine::DisplaySettings settings;
    settings.Headless = true;
    auto opened = Engine::Display::Open(settings);
    ASSERT_TRUE(opened) << opened.Error();
    auto display = std::move(*opened);
    // Wired while the display is open, since the graphics line expected below describes that
    // display.
    Maivor::App::WireFeedbackSources();
    // A missing body becomes an empty text, so the searches below fail with a readable message
    // instead of reading an empty optional.
    const std::string body = FeedbackCollector::MakeMessage("feedback_bug", "It froze").Body.value_or("");
    display.reset();
    // The play time source and the graphics text are static state, so both are replaced before
    // other tests build a message.
    FeedbackCollector::SetPlayTimeSource(nullptr);
    Denovra::Utility::DeviceInfo::SetGraphicsDeviceVersion("unknown graphics");

    EXPECT_NE(body.find("\nPlay time: 01:02:03\n"), std::string::npos) << body;
    // The text stops after the major version, so a newer SDL 2 still passes.
    EXPECT_NE(body.find("\nGraphics: SDL 2."), std::string::npos) << body;
    EXPECT_NE(body.find(", renderer software"), std::string::npos) << body;
}

TEST_F(StartupWiringTest, WithoutARumbleDeviceTheVibratorPlatformStaysUnset) {
    // The result depends on the machine: with a real device the installation could succeed, and
    // the expectation of false would not hold.
    if (Engine::RumbleDevice::Open()) GTEST_SKIP() << "this machine has a rumble device";
    Engine::ManualTimeSource time;
    Engine::Clock::Install(&time);
    Denovra::Utility::Vibrator::Reset();
    EXPECT_FALSE(Maivor::App::InstallRumbleVibration());
    {
        // A vibrator made after that has no call to make: Vibrate does nothing, though switched on.
        Denovra::Utility::VibrationConfig config;
        // The type used below has a length, so a missing entry cannot be the reason that nothing
        // happens.
        config.VibrationLengths = {{Denovra::Utility::VibrationType::SuccessfulCardClick, 0.03f}};
        Engine::Scene scene;
        // The component is given a pointer to config. Config is declared before the scene and so
        // is destroyed after it.
        scene.Add(Engine::Object::Create("Vibrator")).AddComponent<Denovra::Utility::Vibrator>(&config);
        ASSERT_TRUE(Denovra::Utility::Vibrator::Enabled());
        Denovra::Utility::Vibrator::Vibrate(Denovra::Utility::VibrationType::SuccessfulCardClick);
    }
    Maivor::App::ReleaseRumbleVibration();
    Denovra::Utility::Vibrator::Reset();
    Engine::Clock::Install(nullptr);
}

}  // namespace
}  // namespace AppTest
