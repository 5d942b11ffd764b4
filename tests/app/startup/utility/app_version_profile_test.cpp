// The app profile: the settings file, and where AppVersionProfile::Profile() takes it from.
#include <gtest/gtest.h>

#include <fstream>

#include "app/startup/utility/app_version_profile_ref.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene.h"
#include "tests/support/temp_folder.h"

namespace AppTest {
namespace {

using namespace Denovra::Utility;

// Opening the stream empties an existing file, so a second Write replaces the first. The temporary
// stream is closed at the end of the statement, so the text can be read back at once.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// The first file also has a "ServerHost" entry, which must not make the read fail.
TEST(AppVersionProfileFileTest, ReadsTheFourValues) {
    TestSupport::TempFolder folder("profile_read");
    Write(
        folder.Path() / "p.json",
        R"({"BundleVersion": "1.2.3", "BundleVersionCode": 45, "ServerType": "Development", "ServerIndex": 2, "ServerHost": "x"})");
    const Base::Result<AppVersionProfile> read = ReadAppVersionProfile(folder.Path() / "p.json");
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read->BundleVersion, "1.2.3");
    EXPECT_EQ(read->BundleVersionCode, 45);
    // The file gives the type by name here; the second file below gives it as a number.
    EXPECT_EQ(read->ServerType, ServerType::Development);
    EXPECT_EQ(read->ServerIndex, 2);

    // A server type outside the enumeration is kept: the server link then uses the profile's "ServerUrl".
    Write(
        folder.Path() / "p.json",
        R"({"BundleVersion": "1", "BundleVersionCode": 1, "ServerType": 7, "ServerIndex": 0, "ServerUrl": "http://x/"})");
    const Base::Result<AppVersionProfile> other = ReadAppVersionProfile(folder.Path() / "p.json");
    ASSERT_TRUE(other) << other.Error();
    EXPECT_EQ(static_cast<int>(other->ServerType), 7);
}

TEST(AppVersionProfileFileTest, BadFilesAreRefusedWithTheReason) {
    struct Case {
        const char* Text;
        const char* Reason;
    };
    // Each entry spoils one thing, and Reason is the field or fault that the error must mention.
    // 4294967296 is 2^32: cut down to 32 bits it would become 0, so it has to be refused rather
    // than narrowed. 1.5 must likewise not be rounded. An unknown name such as "Staging" is
    // refused, although an unknown whole number is kept.
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {"[1]", "not a JSON object"},
        {R"({"BundleVersionCode": 1, "ServerType": "Local", "ServerIndex": 0})", "BundleVersion"},
        {R"({"BundleVersion": "", "BundleVersionCode": 1, "ServerType": "Local", "ServerIndex": 0})",
         "BundleVersion"},
        {R"({"BundleVersion": "1", "BundleVersionCode": 1.5, "ServerType": "Local", "ServerIndex": 0})",
         "BundleVersionCode"},
        {R"({"BundleVersion": "1", "BundleVersionCode": 4294967296, "ServerType": "Local", "ServerIndex": 0})",
         "BundleVersionCode"},
        {R"({"BundleVersion": "1", "BundleVersionCode": 1, "ServerType": "Staging", "ServerIndex": 0})",
         "ServerType"},
        {R"({"BundleVersion": "1", "BundleVersionCode": 1, "ServerType": 1.5, "ServerIndex": 0})",
         "ServerType"},
        {R"({"BundleVersion": "1", "BundleVersionCode": 1, "ServerType": "Local"})", "ServerIndex"},
    };
    TestSupport::TempFolder folder("profile_bad");
    for (const Case& c : cases) {
        Write(folder.Path() / "p.json", c.Text);
        const Base::Result<AppVersionProfile> read = ReadAppVersionProfile(folder.Path() / "p.json");
        EXPECT_FALSE(read) << c.Text;
        EXPECT_NE(read.Error().find(c.Reason), std::string::npos) << c.Text << " → " << read.Error();
        // The error must also name the file, so that a person knows which one to mend.
        EXPECT_NE(read.Error().find("p.json"), std::string::npos) << read.Error();
    }
    // A file that does not exist comes back as a failed result too, not as an exception.
    EXPECT_FALSE(ReadAppVersionProfile(folder.Path() / "missing.json"));
}

TEST(AppVersionProfileFileTest, TheRepositoryProfilesAreReadable) {
    for (const char* name : {"profile.json", "profile.dev.json"}) {
        const auto read = ReadAppVersionProfile(std::filesystem::path(MAIVOR_SOURCE_DIR) / "settings" / name);
        ASSERT_TRUE(read) << read.Error();
    }
    // The loop above has already asserted that this file reads well, so the result can be
    // dereferenced here. The plain profile must stay on the production server.
    EXPECT_EQ(
        ReadAppVersionProfile(std::filesystem::path(MAIVOR_SOURCE_DIR) / "settings/profile.json")->ServerType,
        ServerType::Production);
}

class AppVersionProfileRefTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Clock::Install(&_time);
        // The profile and its loader are static state; without the reset a test could be answered
        // with the profile of the one before.
        AppVersionProfileRef::Reset();
        Write(
            _file,
            R"({"BundleVersion": "asset", "BundleVersionCode": 3, "ServerType": "Production", "ServerIndex": 1})");
        // The loader captures the fixture, which is why TearDown resets before the fixture goes.
        // _loads counts every call, failed ones included, so a test can prove that the asset was
        // read once or not at all.
        AppVersionProfileRef::SetProfileAssetLoader([this]() -> std::optional<AppVersionProfile> {
            ++_loads;
            Base::Result<AppVersionProfile> read = ReadAppVersionProfile(_file);
            // The reason for the failure is dropped here; the caller just learns that there is no
            // asset.
            if (!read) return std::nullopt;
            return std::move(*read);
        });
    }
    void TearDown() override {
        AppVersionProfileRef::Reset();
        Engine::Clock::Install(nullptr);
    }

    // Its BundleVersion differs from the "asset" written in SetUp, so that one field tells which
    // source answered.
    static AppVersionProfile Held() {
        AppVersionProfile profile;
        profile.BundleVersion = "holder";
        profile.ServerType = ServerType::Local;
        return profile;
    }

    Engine::ManualTimeSource _time;
    TestSupport::TempFolder _folder{"profile_ref"};
    // Built from _folder, so it must be declared after it: members are initialised in the order of
    // declaration.
    std::filesystem::path _file = _folder.Path() / "AppVersionProfile.json";
    int _loads = 0;
};

TEST_F(AppVersionProfileRefTest, WithoutAHolderTheAssetIsLoadedOnce) {
    Engine::Scene scene;
    // The scene is there to be searched but has no holder, so the lookup has to go on to the
    // asset.
    AppVersionProfileRef::SetScene(&scene);
    const AppVersionProfile* first = AppVersionProfile::Profile();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->BundleVersion, "asset");
    EXPECT_EQ(first->ServerIndex, 1);
    // A changed asset is not read again: the profile is fixed for the run.
    Write(_file,
          R"({"BundleVersion": "changed", "BundleVersionCode": 3, "ServerType": "Local", "ServerIndex": 0})");
    // The pointers are compared, so it must be the very same object and not an equal copy.
    EXPECT_EQ(AppVersionProfile::Profile(), first);
    EXPECT_EQ(AppVersionProfile::Profile()->BundleVersion, "asset");
    EXPECT_EQ(_loads, 1);
}

TEST_F(AppVersionProfileRefTest, WithoutHolderOrAssetThereIsNoProfileAndOneError) {
    // SetUp has written the asset, so it is removed to make the loader return nothing.
    std::filesystem::remove(_file);
    Engine::LogCapture log;
    EXPECT_EQ(AppVersionProfile::Profile(), nullptr);
    EXPECT_EQ(AppVersionProfile::Profile(), nullptr);
    // The failure is remembered: the second call neither loads again nor logs a second error.
    EXPECT_EQ(_loads, 1);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(AppVersionProfileRefTest, TheHolderWinsOverTheAsset) {
    Engine::Scene scene;
    // The holder sits on an active object, and no SetScene call is needed for it to be found.
    scene.Add(Engine::Object::Create("Profile")).AddComponent<AppVersionProfileRef>(Held());
    EXPECT_EQ(AppVersionProfile::Profile()->BundleVersion, "holder");
    EXPECT_EQ(_loads, 0);
}

TEST_F(AppVersionProfileRefTest, AHolderThatHasNotAwokenIsFoundInTheScene) {
    Engine::Scene scene;
    auto& sleeping = scene.Add(Engine::Object::Create("Inactive"));
    // Switched off before the child is added, so the holder does not awake and cannot announce
    // itself.
    sleeping.SetActive(false);
    sleeping.AddChild("Profile").AddComponent<AppVersionProfileRef>(Held());
    // For a sleeping holder the scene must be made known, as searching it is the way left to find
    // the holder.
    AppVersionProfileRef::SetScene(&scene);
    EXPECT_EQ(AppVersionProfile::Profile()->BundleVersion, "holder");
    // The search of the scene comes before the asset; the loader is not called even as a trial.
    EXPECT_EQ(_loads, 0);
}

TEST_F(AppVersionProfileRefTest, ADestroyedHolderIsForgotten) {
    {
        Engine::Scene scene;
        scene.Add(Engine::Object::Create("Profile")).AddComponent<AppVersionProfileRef>(Held());
        EXPECT_EQ(AppVersionProfile::Profile()->BundleVersion, "holder");
    }
    // The holder's answer must not be kept past its scene. With the holder destroyed, the lookup
    // goes to the asset, which has not been read until now.
    EXPECT_EQ(AppVersionProfile::Profile()->BundleVersion, "asset");
}

}  // namespace
}  // namespace AppTest
