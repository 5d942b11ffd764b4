#pragma once
// Feedback from the player: kept in the stored preferences first, then delivered as analytics events,
// at once and again every five minutes while the collector lives.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/runtime/component.h"
#include "framework/utility/json_type.h"
#include "framework/utility/time_span.h"

namespace Denovra::Utility {

class FeedbackCollector final : public Engine::Component {
  public:
    struct FeedbackMessage {
        std::optional<std::string> Subject;
        std::optional<std::string> Body;
        bool operator==(const FeedbackMessage&) const = default;
        std::size_t Hash() const;
    };

    static constexpr const char* SaveKey = "i20nc05b56932jf80nv";
    static constexpr float SendInterval = 300.0f;

    // The total game time of the statistics (the game layer installs it; zero without it).
    static void SetPlayTimeSource(std::function<TimeSpan()> source) { _playTime = std::move(source); }

    static void SubmitFeedback(std::string_view issueName, std::string_view comment);
    static void TrySend();

    // The message SubmitFeedback keeps.
    static FeedbackMessage MakeMessage(std::string_view issueName, std::string_view comment);

  protected:
    void Start() override { StartRoutine(SendRoutine()); }

  private:
    Engine::Routine SendRoutine();
    inline static std::function<TimeSpan()> _playTime;
};

}  // namespace Denovra::Utility

template <>
struct Denovra::Utility::JsonType<Denovra::Utility::FeedbackCollector::FeedbackMessage> {
    using T = Denovra::Utility::FeedbackCollector::FeedbackMessage;
    static constexpr std::string_view Name = "Denovra.Utility.FeedbackCollector+FeedbackMessage";
    static constexpr std::string_view Module = "Maivor";
    static constexpr auto Members = std::make_tuple(Field("Subject", &T::Subject), Field("Body", &T::Body));
};
