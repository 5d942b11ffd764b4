#pragma once
// The platform's game service (Google Play Games on Android) as the game uses it. Answers arrive on the
// main thread. DesktopGameService stands in where there is none: nobody is ever signed in.
#include <cstdint>
#include <functional>
#include <string_view>

namespace Denovra::SocialNetwork {

class IPlatformGameService {
  public:
    using Answer = std::function<void(bool success)>;

    virtual ~IPlatformGameService() = default;
    virtual void Activate() = 0;
    virtual void Authenticate(Answer answer) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void SignOut() = 0;
    virtual void ReportScore(std::int64_t score, std::string_view leaderboardId, Answer answer) = 0;
    virtual void ReportProgress(std::string_view achievementId, double percent, Answer answer) = 0;
    virtual void ShowLeaderboardUI(std::string_view leaderboardId) = 0;
    virtual void ShowAchievementsUI() = 0;
};

class DesktopGameService final : public IPlatformGameService {
  public:
    void Activate() override {}
    void Authenticate(Answer answer) override {
        if (answer) answer(false);
    }
    bool IsAuthenticated() const override { return false; }
    void SignOut() override {}
    void ReportScore(std::int64_t, std::string_view, Answer answer) override {
        if (answer) answer(false);
    }
    void ReportProgress(std::string_view, double, Answer answer) override {
        if (answer) answer(false);
    }
    void ShowLeaderboardUI(std::string_view) override {}
    void ShowAchievementsUI() override {}
};

}  // namespace Denovra::SocialNetwork
