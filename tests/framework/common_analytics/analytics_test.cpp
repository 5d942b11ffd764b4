// Analytics lines in analytics.jsonl, and feedback delivered through them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/runtime/scene.h"
#include "framework/common_analytics/analytics_helper.h"
#include "framework/common_analytics/analytics_service_link.h"
#include "framework/common_analytics/local_analytics_service.h"
#include "framework/network/feedback_collector.h"
#include "framework/social/client_profile.h"
#include "framework/social/device_info.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tests/support/temp_folder.h"

namespace {

using Denovra::Utility::EncryptedPlayerPrefs;
using Denovra::Utility::FeedbackCollector;
using Maivor::Common::AnalyticsHelper;
using Maivor::Common::LocalAnalyticsService;

// Gives each test its own folder, holding both the preferences store and the analytics file. The
// store and the service are reached through static calls, so they outlive a test object and must
// be set up and put back around each test.
class AnalyticsTest : public ::testing::Test {
  protected:
    // Declared before the scene, so it is destroyed after it: members go in reverse order.
    TestSupport::TempFolder _temp{"analytics"};
    void SetUp() override {
        _folder = _temp.Path();
        const auto settings = Denovra::Utility::ResolveStorageSettings(std::nullopt);
        ASSERT_TRUE(settings.Ok());
        ASSERT_TRUE(EncryptedPlayerPrefs::Open(_folder / "prefs", *settings).Ok());
        // Reset comes before SetFolder, so the service begins from a clean state and then learns
        // this test's folder.
        LocalAnalyticsService::Reset();
        LocalAnalyticsService::SetFolder(_folder);
    }
    void TearDown() override {
        LocalAnalyticsService::Reset();
        EncryptedPlayerPrefs::Close();
    }
    // Starts the service the way the game does: a link in the scene.
    void StartService() {
        // The component is attached before the object joins the scene. The assertion below holds
        // without a frame being run, so adding the object is enough to start the service.
        auto object = Engine::Object::Create("Analytics");
        object->AddComponent<Maivor::Common::AnalyticsServiceLink>();
        _scene.Add(std::move(object));
        ASSERT_TRUE(LocalAnalyticsService::IsStarted());
    }
    // Reads the file anew on each call, so a test can look before and after an action. A file that
    // does not exist gives an empty list. A line that is not valid JSON makes parse throw, so the
    // test with a cut-short line reads the raw text itself.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(_folder / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // The time differs from run to run, so it is checked for presence and then removed, which lets
    // the rest be compared exactly.
    static nlohmann::json Event(const nlohmann::json& line) {
        nlohmann::json copy = line;
        EXPECT_TRUE(copy.contains("time"));
        copy.erase("time");
        return copy;
    }

    std::filesystem::path _folder;
    Engine::Scene _scene;
};

// The file a player's device keeps: a line a killed process cut short stays alone on its line, and a file
// about to pass its bound makes room by becoming the one old file.
TEST_F(AnalyticsTest, ALineCutShortStaysAloneAndTheFileStaysBounded) {
    const auto file = _folder / LocalAnalyticsService::FileName;
    // The temporary stream closes at the end of the statement, so the fragment is on disk before
    // the service starts. It has no newline, as if the process had died while writing.
    std::ofstream(file, std::ios::binary) << "{\"time\":\"2026-01-01\",\"event\":\"Screen Sh";
    StartService();
    LocalAnalyticsService::LogEvent("After");
    LocalAnalyticsService::LogEvent("Next");
    std::vector<std::string> lines;
    {
        // The inner block closes this reader before the file is overwritten further down.
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    // The service must end the broken line before writing its own. Otherwise "After" would be
    // joined to the fragment, leaving two lines, the first of them unreadable.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "{\"time\":\"2026-01-01\",\"event\":\"Screen Sh");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "After");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "Next");

    // With its newline this filler leaves 19 bytes below the bound. An event line with its time is
    // longer than that, so the next write has to move the file aside first.
    const std::string old(LocalAnalyticsService::MaxFileBytes - 20, 'x');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << old << '\n';
    LocalAnalyticsService::LogEvent("Fresh");
    std::ifstream kept(
        _folder / (std::string(LocalAnalyticsService::FileName) + LocalAnalyticsService::OldFileSuffix),
        std::ios::binary);
    std::string keptLine;
    std::getline(kept, keptLine);
    // The earlier content must move to the old file unchanged, while the new file begins with the
    // event that did not fit.
    EXPECT_EQ(keptLine, old);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]["event"], "Fresh");
    EXPECT_LE(std::filesystem::file_size(file), LocalAnalyticsService::MaxFileBytes);
}

TEST_F(AnalyticsTest, EveryReportWritesItsEventAndCrashKey) {
    StartService();
    AnalyticsHelper::GameStarted();
    AnalyticsHelper::ScreenShown("SaveMe");
    // The screen in the expected ad line is "SaveMe", the last one reported through ScreenShown.
    // The "rewarded" argument does not appear in either line.
    AnalyticsHelper::LogAd("rewarded", Maivor::Common::AdShowResult::Success);
    AnalyticsHelper::ButtonClick("Play");
    AnalyticsHelper::ButtonClick("Options");
    // Names left unset are written as the text "null", so both parameters are present in the line
    // in either case.
    AnalyticsHelper::LevelFinished(AnalyticsHelper::GameNames{});
    AnalyticsHelper::LevelFinished(AnalyticsHelper::GameNames{"RedInSecondColumn", "Logic"});
    AnalyticsHelper::GameFinished();
    EXPECT_EQ(AnalyticsHelper::LastButton(), "Options");

    using J = nlohmann::json;
    // A report writes its event first and its crash key second. The login has no crash key, so
    // eight calls give 1 + 7 * 2 = 15 lines.
    const std::vector<J> expected = {
        J::parse(R"({"event":"login","parameters":{}})"),
        J::parse(R"({"event":"Screen Shown","parameters":{"Screen Shown":"SaveMe"}})"),
        J::parse(R"({"crashKey":"Screen Shown","value":"SaveMe"})"),
        J::parse(R"({"event":"Ad Event","parameters":{"Show Result":"Success","Screen":"SaveMe"}})"),
        J::parse(R"({"crashKey":"Ad Event","value":"Ad Shown"})"),
        J::parse(R"({"event":"Btn Click","parameters":{"Button Click":"Play"}})"),
        J::parse(R"({"crashKey":"Btn Click","value":"Play"})"),
        J::parse(R"({"event":"Btn Click","parameters":{"Button Click":"Options"}})"),
        J::parse(R"({"crashKey":"Btn Click","value":"Options"})"),
        J::parse(R"({"event":"Level Finish","parameters":{"Failed Rule":"null","Failed Round":"null"}})"),
        J::parse(R"({"crashKey":"Game","value":"Level Finish"})"),
        J::parse(
            R"({"event":"Level Finish","parameters":{"Failed Rule":"RedInSecondColumn","Failed Round":"Logic"}})"),
        J::parse(R"({"crashKey":"Game","value":"Level Finish"})"),
        J::parse(R"({"event":"Game Finished","parameters":{}})"),
        J::parse(R"({"crashKey":"Game","value":"Game Finish"})"),
    };
    const auto lines = Lines();
    // The sizes must match before the loop, which indexes both lists by the same number.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(Event(lines[i]), expected[i]) << i;
    const std::string time = lines[0]["time"];
    EXPECT_EQ(time.back(), 'Z');
    // The sample is used for its length alone: 19 characters up to the seconds, a point with seven
    // digits, and the Z, 28 in all.
    EXPECT_EQ(time.size(), std::string("2026-12-23T14:00:00.0000000Z").size());
}

TEST_F(AnalyticsTest, ReportsBeforeTheStartAreWrittenWhenItStarts) {
    AnalyticsHelper::ScreenShown("Main");
    EXPECT_TRUE(Lines().empty());
    StartService();
    // One screen report makes two lines, its event and its crash key. Both were held until the
    // service started, and their order was kept.
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0]["event"], "Screen Shown");
}

TEST_F(AnalyticsTest, FeedbackMessageDescribesTheDevice) {
    Denovra::Utility::ClientProfile profile;
    profile.BundleVersion = "1.4.2";
    Denovra::Utility::ClientProfile::Install(profile);
    Denovra::Utility::DeviceInfo::SetUniqueIdentifier("device-1");
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds, which gives the "01:02:03" expected below.
    FeedbackCollector::SetPlayTimeSource([] { return Denovra::Utility::TimeSpan::FromSeconds(3723); });
    const auto message = FeedbackCollector::MakeMessage("feedback_bug", "It froze");
    // The process-wide settings are put back as soon as the message is made. A failed ASSERT below
    // leaves the test at once and would otherwise pass them on to later tests.
    FeedbackCollector::SetPlayTimeSource(nullptr);
    Denovra::Utility::DeviceInfo::SetUniqueIdentifier(std::nullopt);
    Denovra::Utility::ClientProfile::Install({});

    EXPECT_EQ(message.Subject, "feedback_bug 1.4.2");
    std::vector<std::string> lines;
    std::stringstream body(*message.Body);
    for (std::string line; std::getline(body, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u);
    // getline drops the line ends, so the newline that closes the body is checked separately.
    EXPECT_EQ(message.Body->back(), '\n');
    EXPECT_EQ(lines[0], "Comment: It froze");
    const char* prefixes[] = {"Device: ", "System: ", "Graphics: ", "Language: "};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(lines[i + 1].starts_with(prefixes[i])) << lines[i + 1];
    EXPECT_EQ(lines[5], "Play time: 01:02:03");
    EXPECT_EQ(lines[6], "DeviceID: device-1");

    // The device is named by its system, not by the machine's host name (which often names its owner).
    char host[256] = {};
    // The last byte is held back from gethostname and stays zero, so the name is terminated even
    // if it fills the buffer.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    const auto device = Denovra::Utility::DeviceInfo::Description();
    EXPECT_NE(device.DeviceName, host);
    // If the system's own description happens to contain the host name, finding it in the device
    // line proves nothing, so the check is skipped.
    if (device.OperatingSystem.find(host) == std::string::npos) {
        EXPECT_EQ(lines[1].find(host), std::string::npos) << lines[1] << " names the host " << host;
    }
}

TEST_F(AnalyticsTest, KeptFeedbackGoesOutInOrderWhenTheCollectorStartsAndIsThenDeleted) {
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey(FeedbackCollector::SaveKey));
    FeedbackCollector::TrySend();  // nothing kept: nothing sent, nothing stored
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey(FeedbackCollector::SaveKey));

    // Submitted while the service is not running: kept, not lost.
    FeedbackCollector::SubmitFeedback("first", "one");
    FeedbackCollector::SubmitFeedback("second", "two");
    EXPECT_TRUE(Lines().empty());
    // Both messages must be in the store before the service starts, which shows that submitting
    // keeps them instead of dropping them.
    ASSERT_EQ(
        EncryptedPlayerPrefs::GetOrCreateList<FeedbackCollector::FeedbackMessage>(FeedbackCollector::SaveKey)
            .size(),
        2u);

    StartService();
    auto collector = Engine::Object::Create("Feedback");
    collector->AddComponent<FeedbackCollector>();
    _scene.Add(std::move(collector));
    // The collector sends what was kept once the scene runs a frame. The service was started
    // earlier, so there is something to send to.
    _scene.Frame();
    // The whole key goes once the messages are sent, so a later start would not send them again.
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey(FeedbackCollector::SaveKey));
    std::vector<std::string> sent;
    // The file also holds other kinds of line, and crash keys have no "event" field, so its
    // presence is tested before it is read.
    for (const auto& line : Lines())
        if (line.contains("event") && line["event"] == "Feed back")
            sent.push_back(line["parameters"]["Feed back"]);
    ASSERT_EQ(sent.size(), 2u);
    // The event's value is the message's subject, then ". " and a line break, then its body. With
    // no profile set by this test, the version in the subject is 0.1.0.
    EXPECT_TRUE(sent[0].starts_with("first 0.1.0. \nComment: one\n")) << sent[0];
    EXPECT_TRUE(sent[1].starts_with("second 0.1.0. \nComment: two\n")) << sent[1];
}

}  // namespace
