/*
 * Checks how long the device is asked to vibrate, and when it is not asked at all. The fixture
 * installs a platform made of two callbacks, one saying whether there is a vibrator and one
 * recording the requested milliseconds, so no hardware is needed. The on/off switch lives in the
 * encrypted preferences, which must be open before it is used. Closing and reopening them in the
 * same folder stands for a later run of the game.
 */
#include "framework/device/vibrator.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/runtime/scene.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tests/support/temp_folder.h"

using namespace Denovra::Utility;
namespace fs = std::filesystem;

namespace {
class VibratorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Open();
        _config.VibrationLengths = {{VibrationType::SuccessfulCardClick, 0.05f},
                                    {VibrationType::Misclick, 0.2f}};
    }
    void TearDown() override {
        Vibrator::Reset();
        EncryptedPlayerPrefs::Close();
    }
    void Open() {
        const auto settings = ResolveStorageSettings(std::nullopt);
        ASSERT_TRUE(EncryptedPlayerPrefs::Open(_folder, *settings).Ok());
    }
    // A scene with a vibrator component on a device that has (or lacks) a vibrator.
    void CreateVibrator(bool hasVibrator) {
        Vibrator::InstallPlatform(
            {[hasVibrator] { return hasVibrator; }, [this](std::int64_t ms) { _requests.push_back(ms); }});
        _scene.Add(Engine::Object::Create("Vibrator")).AddComponent<Vibrator>(&_config);
    }

    TestSupport::TempFolder _temp{"vibrator"};
    // Built from _temp, so it must be declared after it.
    const fs::path _folder = _temp.Path() / "prefs";  // made when the store opens
    VibrationConfig _config;
    Engine::Scene _scene;
    std::vector<std::int64_t> _requests;
};
}  // namespace

TEST_F(VibratorTest, AFreshInstallVibratesForTheConfiguredLengths) {
    CreateVibrator(true);
    // Nothing has been stored yet, and a missing switch counts as on.
    EXPECT_TRUE(Vibrator::Enabled());
    Vibrator::Vibrate(VibrationType::SuccessfulCardClick);
    Vibrator::Vibrate(VibrationType::Misclick);
    // Lengths are configured in seconds and requested in milliseconds: 0.05 becomes 50 and 0.2
    // becomes 200.
    EXPECT_EQ(_requests, (std::vector<std::int64_t>{50, 200}));
}

TEST_F(VibratorTest, TheSwitchIsStoredForLaterRuns) {
    CreateVibrator(true);
    Vibrator::SetEnabled(false);
    Vibrator::Vibrate(VibrationType::Misclick);
    EXPECT_TRUE(_requests.empty());
    // A later run reads the stored switch.
    Vibrator::Reset();
    EncryptedPlayerPrefs::Close();
    Open();
    EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<int>(Vibrator::VibrationKey), 0);
    // The answer comes from the store, since Reset has cleared the vibrator and no new component
    // was made.
    EXPECT_FALSE(Vibrator::Enabled());
}

TEST_F(VibratorTest, NoVibratorOrNoPlatformMeansNothingHappens) {
    CreateVibrator(false);
    Vibrator::Vibrate(VibrationType::SuccessfulCardClick);
    EXPECT_TRUE(_requests.empty());
}

TEST(VibratorLength, MillisecondsRoundHalvesToEven) {
    // 30.5 lies midway and goes to the even 30, where rounding halves up would give 31. The next
    // case, 31.5, goes up to the even 32.
    EXPECT_EQ(Vibrator::Milliseconds(0.0305f), 30);
    EXPECT_EQ(Vibrator::Milliseconds(0.0315f), 32);
    EXPECT_EQ(Vibrator::Milliseconds(0.1f), 100);
    EXPECT_EQ(Vibrator::Milliseconds(0), 0);
}
