/*
 * Stores player feedback and delivers it through the analytics helper. SubmitFeedback appends a
 * message to the list under SaveKey and calls TrySend, which reads the same list and keeps the
 * messages that were not taken. SendRoutine repeats TrySend, so leftovers get another chance
 * without new feedback.
 */
#include "framework/network/feedback_collector.h"

#include "framework/common_analytics/analytics_helper.h"
#include "framework/localization/localization.h"
#include "framework/social/client_profile.h"
#include "framework/social/device_info.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "framework/utility/format.h"

namespace Denovra::Utility {

// A missing field counts as 0. The factor makes the order matter: field hashes 2 and 3 give 794 ^
// 3 = 793, swapped they give 1191 ^ 2 = 1189.
std::size_t FeedbackCollector::FeedbackMessage::Hash() const {
    const std::size_t subject = Subject ? std::hash<std::string>{}(*Subject) : 0;
    const std::size_t body = Body ? std::hash<std::string>{}(*Body) : 0;
    return (subject * 397) ^ body;
}

FeedbackCollector::FeedbackMessage FeedbackCollector::MakeMessage(std::string_view issueName,
                                                                  std::string_view comment) {
    const DeviceDescription device = DeviceInfo::Description();
    const TimeSpan playTime = _playTime ? _playTime() : TimeSpan();
    std::string body;
    body += "Comment: " + std::string(comment) + "\n";
    body += "Device: " + device.DeviceName + " " + device.DeviceModel + "\n";
    body += "System: " + device.OperatingSystem + "\n";
    body += "Graphics: " + device.GraphicsDeviceVersion + "\n";
    body += "Language: " + Denovra::Localization::Localization::Language() + "\n";
    body += "Play time: " + Format(playTime) + "\n";
    body += "DeviceID: " + DeviceInfo::UniqueIdentifier() + "\n";
    return {std::string(issueName) + " " + ClientProfile::Current().BundleVersion, std::move(body)};
}

void FeedbackCollector::SubmitFeedback(std::string_view issueName, std::string_view comment) {
    std::vector<FeedbackMessage> kept = EncryptedPlayerPrefs::GetOrCreateList<FeedbackMessage>(SaveKey);
    kept.push_back(MakeMessage(issueName, comment));
    (void)EncryptedPlayerPrefs::SetObject(SaveKey, kept);
    // Reads the list just stored, so older undelivered messages are tried along with the new one.
    TrySend();
}

void FeedbackCollector::TrySend() {
    const std::vector<FeedbackMessage> kept = EncryptedPlayerPrefs::GetOrCreateList<FeedbackMessage>(SaveKey);
    if (kept.empty()) return;
    // A message stays kept until the analytics service has taken it.
    std::vector<FeedbackMessage> left;
    for (const FeedbackMessage& message : kept) {
        const std::string text = message.Subject.value_or("") + ". \n" + message.Body.value_or("");
        if (!Maivor::Common::AnalyticsHelper::LogFeedback(text)) left.push_back(message);
    }
    // With three kept messages, none left deletes the key, one left stores that one, and three
    // left writes nothing because the list is unchanged.
    if (left.empty())
        (void)EncryptedPlayerPrefs::DeleteKey(SaveKey);
    else if (left.size() != kept.size())
        (void)EncryptedPlayerPrefs::SetObject(SaveKey, left);
}

Engine::Routine FeedbackCollector::SendRoutine() {
    for (;;) {
        // The first pass comes before any wait, so messages left from an earlier session are tried
        // as soon as the component starts.
        TrySend();
        co_await Seconds(SendInterval);
    }
}

}  // namespace Denovra::Utility
